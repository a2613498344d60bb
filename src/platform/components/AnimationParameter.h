#pragma once
// The name of an animation parameter, looked up once: its first use finds the name's entry in a
// process-wide list of parameter names, and state machines keep their parameters by that entry,
// so that later uses compare one pointer instead of the text. One handle serves every machine,
// so controllers share theirs. The name must outlive the handle (a string literal does).

#include <string>
#include <string_view>

namespace wb {

class AnimationParameter {
public:
    explicit constexpr AnimationParameter(std::string_view name) : name_(name) {}
    std::string_view name() const { return name_; }

    // The name's entry; equal names share one. A handle used on several threads must be one
    // per thread (its entry is remembered on first use).
    const std::string* key() const {
        if (key_ == nullptr) [[unlikely]] {
            key_ = entryFor(name_);
        }
        return key_;
    }
    // The entry for `name`, made on first use; entries last as long as the process.
    static const std::string* entryFor(std::string_view name);

private:
    std::string_view name_;
    mutable const std::string* key_ = nullptr;
};

} // namespace wb
