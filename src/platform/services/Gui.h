#pragma once
// The immediate-mode GUI. Each frame has several GUI events (layout, then any input events,
// then repaint); every component's onGui runs once per event. Rectangles are in the space of the
// installed transform; hit tests map pointer positions back through its inverse.

#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/services/Key.h"

#include <optional>
#include <string>
#include <string_view>

namespace wb {

class Texture2D;

struct GuiColor {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const GuiColor&) const = default;
};

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text style: font, size, colours, alignment.
struct GuiStyle {
    std::string font = "default";
    int fontSize = 14;
    GuiColor textColor{1, 1, 1, 1};
    GuiColor backgroundColor{0, 0, 0, 0};
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool operator==(const GuiStyle&) const = default;
};

enum class GuiEventType { Layout, PointerDown, PointerUp, KeyDown, Repaint };

class Gui {
public:
    virtual ~Gui() = default;

    virtual GuiEventType eventType() const = 0;
    // The key of a KeyDown event; none for other events.
    virtual std::optional<Key> eventKey() const = 0;

    virtual void setMatrix(const Matrix4x4& m) = 0;
    virtual const Matrix4x4& matrix() const = 0;

    // Draws `texture` stretched into `rect`, alpha-blended. A null texture draws nothing.
    virtual void drawTexture(const Rect& rect, const Texture2D* texture) = 0;
    // A label; a null style means the default label style.
    virtual void label(const Rect& rect, std::string_view text,
                       const GuiStyle* style = nullptr) = 0;
    // A single-line text field; returns the text after this event's typing.
    virtual std::string textField(const Rect& rect, std::string_view text,
                                  const GuiStyle* style = nullptr) = 0;
    // A button; with no text and no style it is invisible. True on the event that clicks it.
    virtual bool button(const Rect& rect, std::string_view text = {},
                        const GuiStyle* style = nullptr) = 0;
    // Names the next control drawn, for focusControl().
    virtual void setNextControlName(std::string_view name) = 0;
    // Gives keyboard focus to the named control.
    virtual void focusControl(std::string_view name) = 0;
    virtual const GuiStyle& defaultLabelStyle() const = 0;
    // Whether a text field had the keyboard focus in the last frame's GUI events: typed keys
    // (Enter, Space) then belong to it, not to the keys' other uses.
    virtual bool editingText() const { return false; }
};

} // namespace wb
