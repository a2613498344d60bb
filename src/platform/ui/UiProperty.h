#pragma once
// One property of a UI rectangle element that a layout can own (drive).
// Of the retained UI (Ui*: objects of the scene, kept between frames), not the immediate-mode
// GUI (Gui*, drawn anew in every GUI event: platform/services/Gui.h).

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
