#pragma once
// The name of an animation parameter, looked up once: its first use finds the name's entry in a
// process-wide list of parameter names, and state machines keep their parameters by that entry,
// so that later uses compare one pointer instead of the text. One handle serves every machine
// on every thread, so controllers share theirs. The name must outlive the handle (a string
// literal does).

#include <atomic>
#include <string>
#include <string_view>

namespace wb {

class AnimationParameter {
public:
    explicit constexpr AnimationParameter(std::string_view name) : name_(name) {}
    AnimationParameter(const AnimationParameter&) = delete;
    AnimationParameter& operator=(const AnimationParameter&) = delete;
    std::string_view name() const { return name_; }

    // The name's entry; equal names share one. Remembered on first use: threads that race to
    // it find the same entry.
    const std::string* key() const {
        const std::string* key = key_.load(std::memory_order_acquire);
        if (key == nullptr) [[unlikely]] {
            key = entryFor(name_);
            key_.store(key, std::memory_order_release);
        }
        return key;
    }
    // The entry for `name`, made on first use; entries last as long as the process.
    static const std::string* entryFor(std::string_view name);

private:
    std::string_view name_;
    mutable std::atomic<const std::string*> key_{nullptr};
};

} // namespace wb
