#include "engine/input/DeviceInput.h"

#include "engine/input/KeyEffects.h"

#include <algorithm>
#include <cmath>

namespace wb {

// The second value of an entry is the pointer button, -1 for none, and the third asks for the
// named Jump button as well. South thus holds Space and Jump together, while West only presses
// pointer button 0.
PadBinding padBinding(PadButton button) {
    switch (button) {
    case PadButton::South:
        return {Key::Space, -1, true};
    case PadButton::West:
        return {std::nullopt, 0, false};
    case PadButton::North:
        return {std::nullopt, 1, false};
    case PadButton::East:
        return {std::nullopt, 2, false};
    case PadButton::Back:
        return {Key::Escape, -1, false};
    case PadButton::Start:
        return {Key::Enter, -1, false};
    case PadButton::LeftShoulder:
        return {Key::Digit1, -1, false};
    case PadButton::RightShoulder:
        return {Key::Digit2, -1, false};
    case PadButton::DpadUp:
        return {Key::ArrowUp, -1, false};
    case PadButton::DpadDown:
        return {Key::ArrowDown, -1, false};
    case PadButton::DpadLeft:
        return {Key::ArrowLeft, -1, false};
    case PadButton::DpadRight:
        return {Key::ArrowRight, -1, false};
    case PadButton::Count:
        break;
    }
    return {};
}

float DeviceInput::stickValue(float raw) {
    const float magnitude = std::fabs(raw);
    if (!(magnitude > kStickDeadZone)) { // NaN reads as rest
        return 0.0f;
    }
    // Rescaled so that the value grows from 0 at the edge of the dead zone instead of jumping
    // there. Were the zone 0.2, a raw 0.6 would give 0.4 / 0.8 = 0.5; the cap holds raw values
    // beyond 1 at 1.
    const float v = std::min(1.0f, (magnitude - kStickDeadZone) / (1.0f - kStickDeadZone));
    return raw < 0 ? -v : v;
}

// ---------------------------------------------------------------------------------------------
// Events

void DeviceInput::keyDown(Key key) {
    queue({Kind::KeyDown, key});
}

void DeviceInput::keyUp(Key key) {
    queue({Kind::KeyUp, key});
}

void DeviceInput::pointerDown(int button) {
    Event e{Kind::Pointer};
    e.index = button;
    queue(e);
}

void DeviceInput::padAdded(int id) {
    Event e{Kind::PadAdded};
    e.index = id;
    queue(e);
}

void DeviceInput::padRemoved(int id) {
    Event e{Kind::PadRemoved};
    e.index = id;
    queue(e);
}

void DeviceInput::padButton(int id, PadButton button, bool down) {
    Event e{Kind::PadButton};
    e.index = id;
    e.button = button;
    e.down = down;
    queue(e);
}

void DeviceInput::padStick(int id, float x, float y) {
    Event e{Kind::PadStick};
    e.index = id;
    e.x = x;
    e.y = y;
    queue(e);
}

void DeviceInput::focusLost() {
    queue({Kind::Focus});
}

// ---------------------------------------------------------------------------------------------
// The frame

void DeviceInput::startFrame(std::uint64_t) {
    // Everything it answers changes through its events.
    still_ = !states_.anyEdges() && queued_.empty();
    states_.clearEdges();
    for (const Event& e : queued_) {
        apply(e);
    }
    queued_.clear();
    idle_ = !states_.anyEdges();
}

DeviceInput::Pad* DeviceInput::pad(int id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

void DeviceInput::setPadButton(Pad& p, PadButton button, bool down) {
    const auto bit = static_cast<std::size_t>(button);
    if (bit >= p.held.size() || p.held[bit] == down) {
        return;
    }
    p.held[bit] = down;
    const PadBinding b = padBinding(button);
    if (b.key) {
        down ? states_.hold(*b.key) : states_.release(*b.key);
    }
    if (b.pointer >= 0 && down) {
        states_.pressPointer(b.pointer);
    }
    if (b.jump) {
        down ? states_.holdButton("Jump") : states_.releaseButton("Jump");
    }
}

void DeviceInput::releasePad(Pad& p) {
    // Goes through setPadButton() so that the keys and named buttons bound to what was held are
    // let go as well. The stick's ArrowUp belongs to no button and needs its own release below.
    for (std::size_t i = 0; i < p.held.size(); ++i) {
        setPadButton(p, static_cast<PadButton>(i), false);
    }
    if (p.forward) {
        states_.release(Key::ArrowUp);
        p.forward = false;
    }
    p.x = p.y = 0;
}

void DeviceInput::apply(const Event& e) {
    switch (e.kind) {
    case Kind::KeyDown:
        // Further downs for a key already held, as auto-repeat sends, make no new press.
        if (!keyboard_[static_cast<std::size_t>(e.key)]) {
            keyboard_[static_cast<std::size_t>(e.key)] = true;
            states_.hold(e.key);
            if (const std::string_view b = keyEffects(e.key).button; !b.empty()) {
                states_.holdButton(b);
            }
        }
        break;
    case Kind::KeyUp:
        if (keyboard_[static_cast<std::size_t>(e.key)]) {
            keyboard_[static_cast<std::size_t>(e.key)] = false;
            states_.release(e.key);
            if (const std::string_view b = keyEffects(e.key).button; !b.empty()) {
                states_.releaseButton(b);
            }
        }
        break;
    case Kind::Pointer:
        states_.pressPointer(e.index);
        break;
    case Kind::PadAdded:
        if (pad(e.index) == nullptr) {
            Pad p;
            p.id = e.index;
            pads_.push_back(p);
        }
        break;
    case Kind::PadRemoved:
        if (Pad* p = pad(e.index)) {
            // Must come before the erase: afterwards nothing would know which keys this pad held.
            releasePad(*p);
            pads_.erase(pads_.begin() + (p - pads_.data()));
        }
        break;
    case Kind::PadButton:
        if (Pad* p = pad(e.index)) {
            setPadButton(*p, e.button, e.down);
        }
        break;
    case Kind::PadStick:
        if (Pad* p = pad(e.index)) {
            p->x = stickValue(e.x);
            p->y = -stickValue(e.y); // pads report down as positive; the game wants forward
            // A stick pushed far enough forward also holds ArrowUp. Only crossing the threshold
            // acts, so movement beyond it makes no new press.
            const bool forward = p->y > kStickForward;
            if (forward != p->forward) {
                p->forward = forward;
                forward ? states_.hold(Key::ArrowUp) : states_.release(Key::ArrowUp);
            }
        }
        break;
    case Kind::Focus:
        for (Pad& p : pads_) {
            releasePad(p);
        }
        // A later up for a key held when focus went finds its bit clear and does nothing.
        // Controllers stay listed, with their buttons counted as up until pressed again.
        keyboard_.reset();
        states_.releaseAll();
        break;
    }
}

// Answers -1, 0 or 1 from keys and d-pads. It reads the devices' own memory rather than states_,
// where a stick may be holding ArrowUp: a partly pushed stick would otherwise count as a full key
// press.
float DeviceInput::digital(std::string_view axis) const {
    // Opposite directions held together cancel.
    bool neg = false;
    bool pos = false;
    auto push = [&](Key k) {
        const KeyEffects e = keyEffects(k);
        if (e.axis == axis) {
            (e.direction < 0 ? neg : pos) = true;
        }
    };
    for (Key k : kAxisKeys) {
        if (keyboard_[static_cast<std::size_t>(k)]) {
            push(k);
        }
    }
    for (const Pad& p : pads_) {
        for (PadButton b :
             {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight}) {
            if (p.held[static_cast<std::size_t>(b)]) {
                push(*padBinding(b).key);
            }
        }
    }
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

float DeviceInput::readAxis(std::string_view name) const {
    // With no controller and no key that pushes an axis held, every axis is at rest: the common
    // case of a headless run, answered before any name is compared.
    if (pads_.empty() && !keyboard_.any()) {
        return 0.0f;
    }
    const bool horizontal = name == "Horizontal";
    if (!horizontal && name != "Vertical") {
        return 0.0f;
    }
    // The strongest push wins and a tie keeps the earlier value: a digital -1 beats a stick at
    // 0.6, and with no digital push, sticks at 0.3 and -0.5 give -0.5.
    float best = digital(name);
    for (const Pad& p : pads_) {
        const float v = horizontal ? p.x : p.y;
        if (std::fabs(v) > std::fabs(best)) {
            best = v;
        }
    }
    return best;
}

} // namespace wb
