#pragma once
// The screen given over to the game alone, where the platform can (a browser's Fullscreen API);
// a control offering the switch shows only where available() says so.

namespace wb {

class Fullscreen {
public:
    virtual ~Fullscreen() = default;
    // Whether the game can be put in fullscreen here at all.
    virtual bool available() const = 0;
    // Whether it is in fullscreen now.
    virtual bool active() const = 0;
    // Into fullscreen, or out of it. Platforms may allow it only soon after the player's tap or
    // key, so it belongs in a control's press.
    virtual void toggle() = 0;
};

// Where there is no such thing (headless, a desktop window sized by its desktop).
class NoFullscreen final : public Fullscreen {
public:
    bool available() const override { return false; }
    bool active() const override { return false; }
    void toggle() override {}
};

} // namespace wb
