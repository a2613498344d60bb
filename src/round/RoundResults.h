#pragma once
// The results panel at the end of the round, in the middle of the screen at the phone's density:
// how it ended ("Time's up!", or `allDoneTitle` when everything was done early), the result
// ("Caught 4 of 6"), the time the round took, the best kept (marked when this round set it), and
// the buttons "Play again" (the level loaded anew, its ad triggers with it) and "Menu", which the
// keys, a pad and fingers reach as the menu's buttons are (see PanelGui). The level stands still
// behind it, so this panel steps while the game is paused.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/services/Gui.h"
#include "round/PanelGui.h"
#include "round/Round.h"

#include <string>

namespace wb {

class RoundResults : public Component {
public:
    static constexpr bool kStepsWhilePaused = true;
    static constexpr int kPlayAgain = 0;
    static constexpr int kMenu = 1;

    std::string scoreWord = "Caught";
    std::string allDoneTitle = "All caught!";
    // The panel's width in reference units.
    float width = 320.0f;

    bool shown() const { return round_ != nullptr && round_->state() == Round::State::Over; }
    // The panel and its two buttons on the current screen, in pixels.
    Rect panel() const;
    Rect buttonRect(int index) const;
    int selected() const { return buttons_.selected(); }

    void onStart() override;
    void onFrame() override;
    void onGui() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<RoundResults>("RoundResults", field("scoreWord", &RoundResults::scoreWord),
                                     field("allDoneTitle", &RoundResults::allDoneTitle),
                                     field("width", &RoundResults::width),
                                     needsSibling<Round>("Round"));
    }

private:
    void press(int index);
    void style(float s);

    Round* round_ = nullptr;
    PanelScale scale_;
    PanelButtons buttons_{2};
    bool pressed_ = false; // one press leaves the level: later ones wait for the load
    GuiStyle back_, title_, line_, button_, buttonSelected_;
    int styledAt_ = 0;
};

} // namespace wb
