#pragma once
// One property of a UI rectangle element that a layout can own (drive).

namespace wb {

enum class UiProperty : unsigned char {
    PositionX,
    PositionY,
    PositionZ,
    AnchorMinX,
    AnchorMinY,
    AnchorMaxX,
    AnchorMaxY,
    PivotX,
    PivotY,
    SizeX,
    SizeY,
    Rotation,
    Scale,
    Count
};

} // namespace wb
