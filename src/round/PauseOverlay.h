#pragma once
// The level's pause: Escape (a pad's back button, the on-screen pause button) or Enter (a pad's
// Start) stops the game's time (PlayControl) and opens the overlay, a dimmed game under a panel
// with "Resume", "Sound on/off", "Menu" and, where the platform has one (a browser's Fullscreen
// API), a fullscreen switch; Escape again resumes, and the panel's buttons are
// reached as the menu's are (see PanelGui). The game pauses itself when the window loses the
// focus or is hidden (a browser tab too) and stays paused until the player resumes. An
// interstitial over the game is not paused: its Escape closes it, and a focus lost under it
// pauses the game once it has closed. Nothing pauses once the round is over (the results panel
// has the screen then).
//
// The sound switch is the integer preference "Sound" (1 on, 0 off; on until the player first
// turns it off), applied when the level starts and whenever it is pressed.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/services/Gui.h"
#include "platform/services/Key.h"
#include "round/PanelGui.h"

#include <vector>

namespace wb {

class Round;

class PauseOverlay : public Component {
public:
    static constexpr bool kStepsWhilePaused = true;
    static constexpr int kResume = 0;
    static constexpr int kSound = 1;
    static constexpr int kMenu = 2;
    // Last, so that the keys' way to "Menu" is the same everywhere.
    static constexpr int kFullscreen = 3;

    // Open and close the overlay while the round plays.
    std::vector<Key> keys{Key::Escape};
    // Open it, and press the selected button once it is open.
    std::vector<Key> openKeys{Key::Enter};
    float width = 300.0f;

    // The overlay is up: the game is paused by the player (not by the round's end).
    bool open() const;
    Rect panel() const;
    Rect buttonRect(int index) const;
    int selected() const { return buttons_.selected(); }

    void Resume();
    void ToggleSound();
    void Menu();
    void ToggleFullscreen();

    void onStart() override;
    void onFrame() override;
    void onGui() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<PauseOverlay>(
            "PauseOverlay", field("keys", &PauseOverlay::keys),
            field("openKeys", &PauseOverlay::openKeys), field("width", &PauseOverlay::width),
            operation("Resume", &PauseOverlay::Resume),
            operation("ToggleSound", &PauseOverlay::ToggleSound),
            operation("Menu", &PauseOverlay::Menu),
            operation("ToggleFullscreen", &PauseOverlay::ToggleFullscreen));
    }

private:
    bool roundOver() const;
    bool anyPressed(const std::vector<Key>& list) const;
    void press(int index);
    void style(float s);
    float panelHeight() const;

    Ref<Round> round_;
    PanelScale scale_;
    PanelButtons buttons_{3};
    // The focus was lost while the game could not pause (an interstitial over it).
    bool pauseWhenUncovered_ = false;
    bool leaving_ = false;
    GuiStyle dim_, back_, title_, hint_, button_, buttonSelected_;
    int styledAt_ = 0;
};

} // namespace wb
