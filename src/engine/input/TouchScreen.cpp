#include "engine/input/TouchScreen.h"

#include <algorithm>
#include <cmath>

namespace wb {

void TouchScreen::at(std::uint64_t frame, Finger finger) {
    scheduled_[frame].push_back(finger);
    idle_ = false;
}

void TouchScreen::addReceiver(FingerReceiver& receiver, InputFeed* feed, bool onTop) {
    removeReceiver(receiver);
    receivers_.push_back({&receiver, feed, onTop});
    receiversChanged_ = true;
    idle_ = false;
}

void TouchScreen::removeReceiver(FingerReceiver& receiver) {
    receivers_.erase(std::remove_if(receivers_.begin(), receivers_.end(),
                                    [&](const Receiver& r) { return r.receiver == &receiver; }),
                     receivers_.end());
    receiversChanged_ = true;
    idle_ = false;
    // Its fingers stay down but act no more, not even as free pointers, until they lift.
    for (Down& d : fingers_) {
        if (d.owner == &receiver) {
            d.owner = nullptr;
            d.orphan = true;
        }
    }
}

TouchScreen::Down* TouchScreen::find(int id) {
    auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [id](const Down& d) { return d.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

void TouchScreen::startFrame(std::uint64_t frame) {
    // Any finger handed out counts, since a control may take it.
    bool still = !free_.anyEdges() && !receiversChanged_ && pending_.empty() && lifts_.empty();
    receiversChanged_ = false;
    free_.clearEdges();
    for (const Receiver& r : receivers_) {
        if (r.feed != nullptr) {
            r.feed->beginFrame(frame);
            still = still && r.feed->heldStill();
        }
    }
    if (auto it = scheduled_.empty() ? scheduled_.end() : scheduled_.find(frame);
        it != scheduled_.end()) {
        still = still && it->second.empty();
        for (const Finger& f : it->second) {
            apply(f);
        }
        scheduled_.erase(it);
    }
    if (!pending_.empty()) {
        for (const Finger& f : pending_) {
            apply(f);
        }
        pending_.clear();
    }
    if (!lifts_.empty()) {
        for (int id : lifts_) {
            if (Down* d = find(id)) {
                lift(*d);
                fingers_.erase(fingers_.begin() + (d - fingers_.data()));
            }
        }
        lifts_.clear();
    }
    still_ = still;
    // A receiver's own feed starts its frame here, every frame: the screen cannot tell when
    // that has work.
    idle_ = !free_.anyEdges() && scheduled_.empty() && pending_.empty() && lifts_.empty() &&
            std::none_of(receivers_.begin(), receivers_.end(),
                         [](const Receiver& r) { return r.feed != nullptr; });
}

// Only tells whoever holds the finger; the callers erase the entry afterwards. The orphan test
// comes first because an orphan has no owner either and would otherwise pass for a free pointer.
void TouchScreen::lift(Down& d) {
    if (d.orphan) {
        return;
    }
    if (d.owner != nullptr) {
        d.owner->liftFinger(d.id, d.position);
    } else if (freePointer_) {
        freePointer_(Finger::Phase::Up, d.position);
    }
}

void TouchScreen::apply(const Finger& f) {
    Down* d = find(f.id);
    switch (f.phase) {
    case Finger::Phase::Down: {
        if (d != nullptr) {
            // A down for a finger already down: the up was lost; end the old touch first.
            lift(*d);
            fingers_.erase(fingers_.begin() + (d - fingers_.data()));
        }
        FingerReceiver* owner = nullptr;
        // Two passes over the receivers, each from the last added to the first: those on top, then
        // the others. The owner test in the loop ends both passes at the first claim, so no second
        // control sees the finger.
        for (bool onTop : {true, false}) {
            for (auto r = receivers_.rbegin(); r != receivers_.rend() && owner == nullptr; ++r) {
                if (r->onTop == onTop && r->receiver->claimFinger(f.id, f.position)) {
                    owner = r->receiver;
                }
            }
        }
        fingers_.push_back({f.id, owner, f.position, false});
        if (owner == nullptr) {
            // Pressed even when no freePointer_ callback is set, so readPointerPressed(0) still
            // reports the touch.
            free_.pressPointer(0);
            if (freePointer_) {
                freePointer_(Finger::Phase::Down, f.position);
            }
        }
        break;
    }
    case Finger::Phase::Move:
        if (d != nullptr) {
            // Stored for orphans and free fingers too, because a requested lift carries no
            // position and ends where the finger last was.
            d->position = f.position;
            if (d->owner != nullptr) {
                d->owner->moveFinger(f.id, f.position);
            } else if (freePointer_ && !d->orphan) {
                freePointer_(Finger::Phase::Move, f.position);
            }
        }
        break;
    case Finger::Phase::Up:
        // An up for a finger that isn't down is ignored.
        if (d != nullptr) {
            d->position = f.position;
            lift(*d);
            fingers_.erase(fingers_.begin() + (d - fingers_.data()));
        }
        break;
    }
}

// Free fingers press no keys, so only the feeds are asked; anyFeed stops at the first that says
// yes.
bool TouchScreen::readKeyHeld(Key key) const {
    return anyFeed([key](const InputFeed& f) { return f.keyHeld(key); });
}

bool TouchScreen::readKeyPressed(Key key) const {
    return anyFeed([key](const InputFeed& f) { return f.keyPressed(key); });
}

bool TouchScreen::readKeyReleased(Key key) const {
    return anyFeed([key](const InputFeed& f) { return f.keyReleased(key); });
}

bool TouchScreen::readAnyPressed() const {
    return free_.anyPressed() || anyFeed([](const InputFeed& f) { return f.anyPressed(); });
}

bool TouchScreen::readPointerPressed(int button) const {
    return free_.pointerPressed(button) ||
           anyFeed([button](const InputFeed& f) { return f.pointerPressed(button); });
}

// The value furthest from zero wins and keeps its sign: 0.4 and -0.7 give -0.7. On equal strength
// the receiver earlier in the list wins.
float TouchScreen::readAxis(std::string_view name) const {
    float best = 0.0f;
    for (const Receiver& r : receivers_) {
        if (r.feed != nullptr) {
            const float v = r.feed->axis(name);
            if (std::fabs(v) > std::fabs(best)) {
                best = v;
            }
        }
    }
    return best;
}

bool TouchScreen::readButtonHeld(std::string_view name) const {
    return anyFeed([name](const InputFeed& f) { return f.buttonHeld(name); });
}

} // namespace wb
