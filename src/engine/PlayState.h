#pragma once
// The world's PlayControl: the pause the game asks for, taken up at the start of a frame, and
// the player's sound switch. The world asks it once per frame whether game time stands still;
// the window reports focus losses to it as they happen.

#include "platform/services/PlayControl.h"

namespace wb {

class CombinedInput;

class PlayState final : public PlayControl {
public:
    // An interstitial covers the game while `input` is paused for it.
    explicit PlayState(const CombinedInput& input) : input_(input) {}

    // The window lost the focus or was hidden (between frames): seen by the next frame.
    void reportFocusLost() { focusLostPending_ = true; }
    // Starts a frame: takes up the pause or resume asked for, and the focus losses reported.
    // True when game time stands still in this frame.
    bool beginFrame() {
        focusLost_ = focusLostPending_;
        focusLostPending_ = false;
        if (wanted_) {
            takeUpPause();
        } else {
            paused_ = false;
        }
        return paused_;
    }
    // A new scene starts running.
    void sceneLoaded() { paused_ = wanted_ = false; }

    // --- PlayControl
    bool paused() const override { return paused_; }
    bool pause() override;
    void resume() override { wanted_ = false; }
    bool covered() const override;
    bool focusLost() const override { return focusLost_; }
    bool soundOn() const override { return soundOn_; }
    void setSoundOn(bool on) override { soundOn_ = on; }

private:
    // The pause asked for, unless an interstitial covers the game by now.
    void takeUpPause();

    const CombinedInput& input_;
    bool paused_ = false;
    bool wanted_ = false;
    bool focusLost_ = false;
    bool focusLostPending_ = false;
    bool soundOn_ = true;
};

} // namespace wb
