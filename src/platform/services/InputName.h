#pragma once
// The name of an input axis or button, looked up once: a source that keeps its names in a list
// remembers where it found this one and goes straight there next time. A controller keeps one
// per name it reads every frame. The name must outlive the handle (a string literal does).

#include <atomic>
#include <cstdint>
#include <string_view>

namespace wb {

class InputName {
public:
    explicit constexpr InputName(std::string_view name) : name_(name) {}
    std::string_view name() const { return name_; }

    // For sources, each of which takes a number of its own from newSourceId() (numbers, not
    // addresses: a source freed and another made in its place must not inherit the places).
    // The place the source numbered `source` remembered for this name, or -1.
    int placeIn(std::uint64_t source) const { return source_ == source ? place_ : -1; }
    void remember(std::uint64_t source, int place) const {
        source_ = source;
        place_ = place;
    }
    static std::uint64_t newSourceId() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }

private:
    std::string_view name_;
    mutable std::uint64_t source_ = 0;
    mutable int place_ = -1;
};

} // namespace wb
