#pragma once
// What a level's game controls of the running game: whether game time runs, and whether the game
// is heard.
//
// While the game is paused, game time stands still: the clock's frame time is 0 and its game
// time does not move, the level's objects take no per-frame step (but those of a class that
// steps while paused, such as a pause overlay; see Component::make), the animation state
// machines and the runs wait, and nothing is mixed, so a voice resumes where it stopped.
// Input, the GUI, a pending web request and an open interstitial go on.
// - A pause or a resume asked for takes effect at the start of the next frame, so one frame
//   sees one time throughout; loading a scene ends a pause.
// - An interstitial over the game is not paused (it covers the game already): a pause asked
//   for meanwhile is refused.

namespace wb {

class PlayControl {
public:
    virtual ~PlayControl() = default;

    // Game time stands still in this frame.
    virtual bool paused() const = 0;
    // From the next frame on; false (and nothing changes) when an interstitial covers the game.
    virtual bool pause() = 0;
    virtual void resume() = 0;
    // An interstitial covers the game in this frame.
    virtual bool covered() const = 0;
    // The window lost the focus or was hidden (a browser tab too) since the previous frame.
    virtual bool focusLost() const = 0;

    // The player's sound switch: off silences the whole mix.
    virtual bool soundOn() const = 0;
    virtual void setSoundOn(bool on) = 0;
};

} // namespace wb
