#pragma once
// A set of UI rectangle properties that a layout drives, written as a list:
// `UiDrivenProperties{UiProperty::PositionX, UiProperty::PositionY}`. A small value type: one
// bit per property, so copying and merging never allocate.
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

#include "platform/ui/UiProperty.h"

#include <cstdint>
#include <initializer_list>

namespace wb {

class UiDrivenProperties {
public:
    constexpr UiDrivenProperties() = default;
    constexpr UiDrivenProperties(std::initializer_list<UiProperty> list) {
        for (UiProperty p : list) {
            bits_ |= bit(p);
        }
    }

    constexpr bool has(UiProperty p) const { return (bits_ & bit(p)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr std::uint32_t bits() const { return bits_; }

    constexpr UiDrivenProperties operator|(UiDrivenProperties o) const {
        UiDrivenProperties r;
        r.bits_ = bits_ | o.bits_;
        return r;
    }
    constexpr UiDrivenProperties& operator|=(UiDrivenProperties o) { return *this = *this | o; }
    constexpr bool operator==(const UiDrivenProperties&) const = default;

    // Both anchors, both axes.
    static constexpr UiDrivenProperties anchors() {
        return {UiProperty::AnchorMinX, UiProperty::AnchorMinY, UiProperty::AnchorMaxX,
                UiProperty::AnchorMaxY};
    }
    static constexpr UiDrivenProperties pivot() { return {UiProperty::PivotX, UiProperty::PivotY}; }

private:
    static constexpr std::uint32_t bit(UiProperty p) { return 1u << static_cast<unsigned>(p); }
    std::uint32_t bits_ = 0;
};

static_assert(static_cast<unsigned>(UiProperty::Count) <= 32, "one bit per property");

} // namespace wb
