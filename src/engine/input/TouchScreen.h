#pragma once
// The touch screen: fingers (and the mouse's primary button) from the device, and the
// scripted touches of an input script, played the same way.
//
// At the start of a frame the fingers due are handed out in order. A finger that goes down on
// an on-screen control (a FingerReceiver; one added on top is asked before all others, then the
// ones added last first, so an overlay covers the controls below it) belongs to that control until
// it lifts. Any other finger is a free pointer: it presses pointer button 0 in the frame it goes
// down, and its down, moves and up are passed on (to the GUI and the retained UI) as pointer events
// at its pixels.
//
// Each receiver that also feeds input is asked for keys and axes with this feed; its
// beginFrame runs before the fingers of the frame are handed out.

#include "engine/input/Finger.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyStates.h"

#include <functional>
#include <map>
#include <vector>

namespace wb {

class TouchScreen final : public InputFeed {
public:
    using FreePointer = std::function<void(Finger::Phase, Vector2)>;

    // Queues a finger change for frame `frame`, or for the next frame begun.
    void at(std::uint64_t frame, Finger finger);
    void next(Finger finger) {
        pending_.push_back(finger);
        idle_ = false;
    }
    // The finger lifts where it last was, at the start of the next frame (the window lost the
    // focus: the device's fingers let go, the input script's stay down).
    void lift(int id) {
        lifts_.push_back(id);
        idle_ = false;
    }

    // `feed` is the receiver's own input (or nullptr when it produces none). The receiver must
    // be removed before it goes away.
    void addReceiver(FingerReceiver& receiver, InputFeed* feed, bool onTop = false);
    void removeReceiver(FingerReceiver& receiver);
    void setFreePointer(FreePointer f) { freePointer_ = std::move(f); }

    // The fingers down now.
    int fingersDown() const { return static_cast<int>(fingers_.size()); }

    // --- InputFeed
    bool readKeyHeld(Key key) const override;
    bool readKeyPressed(Key key) const override;
    bool readKeyReleased(Key key) const override;
    bool readAnyPressed() const override;
    bool readPointerPressed(int button) const override;
    float readAxis(std::string_view name) const override;
    bool readButtonHeld(std::string_view name) const override;

protected:
    void startFrame(std::uint64_t frame) override;

private:
    struct Receiver {
        FingerReceiver* receiver;
        InputFeed* feed;
        bool onTop;
    };
    struct Down {
        int id;
        FingerReceiver* owner; // nullptr: a free pointer
        Vector2 position;
        bool orphan; // its control went away: it does nothing until it lifts
    };

    void apply(const Finger& f);
    void lift(Down& d);
    Down* find(int id);
    template <class F> bool anyFeed(F&& test) const {
        for (const Receiver& r : receivers_) {
            if (r.feed != nullptr && test(*r.feed)) {
                return true;
            }
        }
        return false;
    }

    std::vector<Receiver> receivers_;
    std::vector<Down> fingers_;
    std::vector<Finger> pending_;
    std::map<std::uint64_t, std::vector<Finger>> scheduled_;
    KeyStates free_;
    FreePointer freePointer_;
    std::vector<int> lifts_;
    bool receiversChanged_ = false; // since the last beginFrame
};

} // namespace wb
