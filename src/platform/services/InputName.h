#pragma once
// The name of an input axis or button, looked up once: a source that keeps its names in a list
// remembers where it found this one and goes straight there next time. A controller keeps one
// per name it reads every frame; one handle may serve any number of sources, worlds and
// threads (the source and its place are kept together in one word, so a reader never sees
// one source's place under another's number). The name must outlive the handle (a string
// literal does).

#include <atomic>
#include <cstdint>
#include <string_view>

namespace wb {

class InputName {
public:
    explicit constexpr InputName(std::string_view name) : name_(name) {}
    InputName(const InputName&) = delete;
    InputName& operator=(const InputName&) = delete;
    std::string_view name() const { return name_; }

    // For sources, each of which takes a number of its own from newSourceId() (numbers, not
    // addresses: a source freed and another made in its place must not inherit the places).
    // The place the source numbered `source` remembered for this name, or -1.
    int placeIn(std::uint64_t source) const {
        const std::uint64_t memo = memo_.load(std::memory_order_relaxed);
        return memo >> kPlaceBits == source ? static_cast<int>(memo & kPlaceMask) : -1;
    }
    void remember(std::uint64_t source, int place) const {
        if (place >= 0 && static_cast<std::uint64_t>(place) <= kPlaceMask) {
            memo_.store(source << kPlaceBits | static_cast<std::uint64_t>(place),
                        std::memory_order_relaxed);
        }
    }
    static std::uint64_t newSourceId() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }

    // The name's number among the names asked through handles in this process, in the order
    // they were first asked (equal names share one): where a source that keeps answers keeps
    // this one's, at a fixed place that costs no search. kNoIndex until the handle's first use;
    // `knownIndex` does not look it up, `index` does.
    static constexpr std::uint32_t kNoIndex = UINT32_MAX;
    std::uint32_t knownIndex() const { return index_.load(std::memory_order_relaxed); }
    std::uint32_t index() const {
        std::uint32_t at = index_.load(std::memory_order_relaxed);
        if (at == kNoIndex) [[unlikely]] {
            at = indexOf(name_);
            index_.store(at, std::memory_order_relaxed);
        }
        return at;
    }
    // The number of `name`, given on first use; numbers last as long as the process.
    static std::uint32_t indexOf(std::string_view name);

private:
    static constexpr int kPlaceBits = 24;
    static constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPlaceBits) - 1;

    std::string_view name_;
    // The source's number above the place; 0 (no source has it) until first remembered.
    mutable std::atomic<std::uint64_t> memo_{0};
    mutable std::atomic<std::uint32_t> index_{kNoIndex};
};

} // namespace wb
