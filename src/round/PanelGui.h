#pragma once
// What the round's HUD and panels share: the scene's GUI density (its screen controller's scale,
// as the on-screen controls use it), a time written as minutes and seconds, and a column of
// buttons that the keys, a pad and fingers reach as the menu's buttons are: Tab or ↓ (a pad's
// d-pad) selects the next, ↑ the one before, Enter or Space (a pad's Start or south button)
// presses the selected one, and a tap or a click presses the one under it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/services/Gui.h"

#include <string_view>

namespace wb {

class GuiScale;
class InputSource;

// The scene's density level: reference units to screen pixels.
class PanelScale {
public:
    // Finds the scene's GuiScale (its screen controller); without one a unit is a pixel.
    void find(Component& from);
    float factor() const;

private:
    Ref<Component> owner_;
    const GuiScale* scale_ = nullptr;
};

// "1:05" for 65 seconds, counted up to the whole second (a round with 0.2 s left shows 0:01).
// Writes into `out` (at least 16 bytes); returns what it wrote.
std::string_view clockText(char* out, float seconds);

class PanelButtons {
public:
    static constexpr int kNone = -1;

    explicit PanelButtons(int count) : count_(count) {}
    void setCount(int count) { count_ = count; }
    int count() const { return count_; }
    void select(int index) { selected_ = index; }
    int selected() const { return selected_; }
    // The button the keys press in this frame (kNone for none), after moving the selection.
    int fromKeys(const InputSource& input);
    // Draws button `index` in `rect` (the selected one in `selectedStyle`); true on the GUI
    // event that clicks it.
    bool draw(Gui& gui, int index, const Rect& rect, std::string_view text, const GuiStyle& style,
              const GuiStyle& selectedStyle) const;
    // The panels' button looks at density `scale`: a plain one and the selected one.
    static void styles(float scale, GuiStyle& plain, GuiStyle& selected);

private:
    int count_;
    int selected_ = 0;
};

} // namespace wb
