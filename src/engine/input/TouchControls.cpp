#include "engine/input/TouchControls.h"

#include "engine/EngineServices.h"
#include "engine/gui/GuiBackend.h"
#include "engine/input/KeyEffects.h"
#include "engine/input/TouchScreen.h"
#include "platform/core/SceneObject.h"
#include "platform/services/GuiScale.h"
#include "platform/services/InputSource.h"
#include "platform/services/ResourceStore.h"
#include "platform/services/SceneManager.h"
#include "platform/services/Screen.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

float clampUnit(float v) {
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

} // namespace

bool TouchControls::Circle::contains(Vector2 p) const {
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    return dx * dx + dy * dy <= radius * radius;
}

// ---------------------------------------------------------------------------------------------
// Layout

float TouchControls::scale() const {
    // The cast was made when the owner was found; a live owner is still that scale.
    return scaleOwner_.alive() ? scaleSource_->ScaleFactor() : 1.0f;
}

// Read afresh on each call and never stored, so a changed window size or scale takes effect at
// once.
TouchControls::Frame TouchControls::frame() const {
    const Screen& screen = runtime().screen();
    return {scale(), static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

// Offsets run inward from the chosen corner, with y growing downward. At scale 2 on a 1280 by 720
// screen, a BottomRight button with offset 80, 80 and radius 34 has its centre at 1120, 560 and a
// radius of 68.
TouchControls::Circle TouchControls::place(const Frame& f, ScreenCorner corner, Vector2 offset,
                                           float radius) {
    const float s = f.scale;
    const bool right = corner == ScreenCorner::TopRight || corner == ScreenCorner::BottomRight;
    const bool bottom = corner == ScreenCorner::BottomLeft || corner == ScreenCorner::BottomRight;
    return {{right ? f.width - offset.x * s : offset.x * s,
             bottom ? f.height - offset.y * s : offset.y * s},
            radius * s};
}

TouchControls::Circle TouchControls::place(const Frame& f, const Button& b) {
    if (b.landscape && f.width > f.height) {
        return place(f, b.landscape->corner, b.landscape->offset, b.radius);
    }
    return place(f, b.corner, b.offset, b.radius);
}

TouchControls::Circle TouchControls::stickArea(const Frame& f) const {
    return place(f, stick.corner, stick.offset, stick.radius);
}

TouchControls::Circle TouchControls::stickArea() const {
    return stickArea(frame());
}

TouchControls::Circle TouchControls::buttonArea(std::size_t index) const {
    return place(frame(), buttons[index]);
}

// Each axis is clamped by itself, so a finger far out on the diagonal gives 1, 1 and not a
// unit-length vector. The y difference is taken the other way round because screen y grows
// downward while forward is positive. The radius test keeps a stick of zero size from dividing by
// zero.
Vector2 TouchControls::stickDeflection(const Circle& c) const {
    if (!stickFinger_ || !(c.radius > 0)) {
        return {};
    }
    return {clampUnit((stickPosition_.x - c.centre.x) / c.radius),
            clampUnit((c.centre.y - stickPosition_.y) / c.radius)};
}

// Without a finger the answer is zero, so the screen and scale aren't read at all.
Vector2 TouchControls::stickDeflection() const {
    return stickFinger_ ? stickDeflection(stickArea()) : Vector2{};
}

// Runs the deflection backwards into pixels, which makes the knob stop at the clamped range when
// the finger goes further.
Vector2 TouchControls::knob() const {
    const Circle c = stickArea();
    const Vector2 d = stickDeflection(c);
    return {c.centre.x + d.x * c.radius, c.centre.y - d.y * c.radius};
}

// The size check covers calls made before buttonFingers_ has been sized to match the buttons.
bool TouchControls::buttonDown(std::size_t index) const {
    return index < buttonFingers_.size() && buttonFingers_[index] > 0;
}

// openedBy_ is tested before it is used as an index, since -1 means that no group is open.
bool TouchControls::buttonShown(std::size_t index) const {
    const std::string& group = buttons[index].group;
    return group.empty() || (openedBy_ >= 0 && buttons[openedBy_].opens == group);
}

const std::string& TouchControls::buttonLabel(std::size_t index) const {
    const Button& b = buttons[index];
    const bool nextIsToggle = index < toggled_.size() && toggled_[index] && b.toggleKey;
    return nextIsToggle && !b.toggleLabel.empty() ? b.toggleLabel : b.label;
}

// ---------------------------------------------------------------------------------------------
// Fingers

bool TouchControls::claimFinger(int id, Vector2 p) {
    // buttons is public and may have grown since onEnabled, so the per-button vectors are brought
    // to its size before press indexes them. Existing entries keep their values.
    buttonFingers_.resize(buttons.size());
    toggled_.resize(buttons.size());
    heldKeys_.resize(buttons.size());
    // Buttons first: they are the smaller targets.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // With overlapping buttons the lowest index wins. Hidden buttons are skipped, so a finger
        // there can still reach the stick or go unclaimed.
        if (buttonShown(i) && buttonArea(i).contains(p)) {
            // The finger is recorded before press runs, because press may close a group, and
            // closeGroup walks owned_ to find the fingers on that group's buttons.
            owned_.push_back({id, static_cast<int>(i)});
            press(i);
            return true;
        }
    }
    if (hasStick) {
        Circle reach = stickArea();
        // Widens only the landing test: a radius of 80 accepts fingers up to 112 away, while
        // deflection still divides by 80.
        reach.radius *= kStickReach;
        if (reach.contains(p)) {
            if (stickFinger_) {
                // Still claimed, so that this finger isn't offered to other receivers or treated
                // as a free pointer.
                owned_.push_back({id, kNothing}); // the stick has its finger; this one rests
            } else {
                owned_.push_back({id, kStick});
                // Must be set before moveFinger, which ignores any finger but the stick's. That
                // call makes the landing point count as a deflection at once.
                stickFinger_ = id;
                moveFinger(id, p);
            }
            return true;
        }
    }
    return false;
}

// Only the stick follows movement. A finger on a button changes nothing by sliding, and an empty
// stickFinger_ compares unequal to every id.
void TouchControls::moveFinger(int id, Vector2 p) {
    if (stickFinger_ != id) {
        return;
    }
    stickPosition_ = p;
    const bool forward = stickDeflection().y > kForward;
    // Acts only when the threshold is crossed, so hold and release stay paired however many moves
    // arrive. With a radius of 80, a finger 50 above the centre gives 0.625 and holds the key; one
    // 40 above gives exactly 0.5 and doesn't.
    if (stick.forwardKey && forward != forwardHeld_) {
        forward ? states_.hold(*stick.forwardKey) : states_.release(*stick.forwardKey);
    }
    forwardHeld_ = forward && stick.forwardKey;
}

void TouchControls::liftFinger(int id, Vector2) {
    auto it =
        std::find_if(owned_.begin(), owned_.end(), [id](const Owned& o) { return o.finger == id; });
    if (it == owned_.end()) {
        return;
    }
    // Copied out first, since erasing the record invalidates the iterator.
    const int control = it->control;
    owned_.erase(it);
    if (control == kStick) {
        stickFinger_.reset();
        // No further move will come to carry the stick back below the threshold, so the forward
        // key is released here. A resting finger, marked kNothing, matches neither branch and
        // changes nothing.
        if (forwardHeld_) {
            states_.release(*stick.forwardKey);
            forwardHeld_ = false;
        }
    } else if (control >= 0) {
        letGo(static_cast<std::size_t>(control));
    }
}

void TouchControls::press(std::size_t index) {
    const Button& button = buttons[index];
    const Binding& b = button.binding;
    ++buttonFingers_[index];
    if (!button.opens.empty()) {
        // Read before closeGroup, which resets openedBy_. Without it, pressing the opener of an
        // open group would open that group again instead of closing it.
        const bool wasOpen = openedBy_ == static_cast<int>(index);
        closeGroup();
        if (!wasOpen) {
            openedBy_ = static_cast<int>(index);
        }
        return;
    }
    if (b.key) {
        // The key is chosen before the toggle flips: the first press gives the binding's key, the
        // second toggleKey, the third the binding's key again.
        const Key key = toggled_[index] && button.toggleKey ? *button.toggleKey : *b.key;
        if (button.toggleKey) {
            toggled_[index] = !toggled_[index];
        }
        // Remembered because toggled_ has already moved on, so the release can't work out from it
        // which key went down.
        heldKeys_[index] = key;
        states_.hold(key);
        pushAxis(key, 1);
        // A key can also stand for a named button. This hold is separate from the binding's own
        // button below, and letGo undoes each of them.
        if (const std::string_view named = keyEffects(key).button; !named.empty()) {
            states_.holdButton(named);
        }
    }
    if (b.pointer >= 0) {
        states_.pressPointer(b.pointer);
    }
    if (!b.button.empty()) {
        states_.holdButton(b.button);
    }
}

// Undoes one press: the hold, the axis push and any named buttons. The pointer press has no
// counterpart here. A count of zero returns early, so no release happens without a press.
void TouchControls::letGo(std::size_t index) {
    if (index >= buttonFingers_.size() || buttonFingers_[index] == 0) {
        return;
    }
    --buttonFingers_[index];
    const Binding& b = buttons[index].binding;
    if (const std::optional<Key> key = heldKeys_[index]; key) {
        if (buttonFingers_[index] == 0) {
            heldKeys_[index].reset();
        }
        states_.release(*key);
        pushAxis(*key, -1);
        if (const std::string_view named = keyEffects(*key).button; !named.empty()) {
            states_.releaseButton(named);
        }
    }
    if (!b.button.empty()) {
        states_.releaseButton(b.button);
    }
}

void TouchControls::closeGroup() {
    if (openedBy_ < 0) {
        return;
    }
    // Taken from the opener before openedBy_ is cleared, because the loop below still needs the
    // name to match the group's buttons.
    const std::string& group = buttons[openedBy_].opens;
    openedBy_ = -1;
    // Fingers on the group's buttons let go and rest until they lift.
    for (Owned& o : owned_) {
        if (o.control >= 0 && buttons[o.control].group == group) {
            letGo(static_cast<std::size_t>(o.control));
            // Marks the finger as resting, so its later lift doesn't let go of the same button a
            // second time.
            o.control = kNothing;
        }
    }
}

void TouchControls::startFrame(std::uint64_t) {
    // Its keys change only by fingers, which the touch screen hands out after this (and counts
    // itself); the stick's axes also follow the screen and the scale, so a held stick never
    // holds still.
    still_ = !states_.anyEdges() && !stickFinger_;
    states_.clearEdges();
}

// Gives the first of two neighbouring slots: Horizontal uses 0 and 1, Vertical 2 and 3, with the
// negative direction first.
int TouchControls::axisPlace(std::string_view axis) {
    return axis == "Horizontal" ? 0 : (axis == "Vertical" ? 2 : -1);
}

void TouchControls::pushAxis(Key key, int by) {
    const KeyEffects e = keyEffects(key);
    if (const int at = axisPlace(e.axis); at >= 0) {
        std::uint8_t& n = axisPushes_[static_cast<std::size_t>(at) + (e.direction > 0 ? 1 : 0)];
        n = static_cast<std::uint8_t>(n + by);
    }
}

float TouchControls::readAxis(std::string_view name) const {
    float stickValue = 0.0f;
    if (name == "Horizontal") {
        stickValue = stickDeflection().x;
    } else if (name == "Vertical") {
        stickValue = stickDeflection().y;
    }
    // A button bound to a key pushes that key's axis as the key does, fully at once; opposite
    // buttons cancel, and the larger of stick and buttons wins.
    float digital = 0.0f;
    if (const int at = axisPlace(name); at >= 0) {
        const auto i = static_cast<std::size_t>(at);
        digital = (axisPushes_[i + 1] > 0 ? 1.0f : 0.0f) - (axisPushes_[i] > 0 ? 1.0f : 0.0f);
    }
    // On a tie the stick's value is used. With the stick at 0.3, one positive button gives 1;
    // buttons held both ways sum to 0, and the stick's 0.3 comes through.
    return std::fabs(digital) > std::fabs(stickValue) ? digital : stickValue;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and drawing

void TouchControls::findScale() {
    // Cleared first, so a scene without a GuiScale leaves no old owner behind and scale() falls
    // back to 1.
    scaleOwner_.reset();
    scaleSource_ = nullptr;
    runtime().scenes().forEachObject([this](SceneObject& o) {
        for (Component& c : o.components()) {
            if (const auto* s = dynamic_cast<const GuiScale*>(&c); s != nullptr) {
                scaleOwner_ = c.ref<Component>();
                scaleSource_ = s;
                // Returning false ends the search, so the first GuiScale found is the one used.
                return false;
            }
        }
        return true;
    });
}

void TouchControls::loadImages() {
    const GuiScale* s = scaleOwner_.alive() ? scaleSource_ : nullptr;
    const std::string folder = s ? s->ResourcePath() : std::string("100percent/");
    ResourceStore& r = runtime().resources();
    baseImage_ = r.load<Texture2D>(folder + stickBaseImage);
    knobImage_ = r.load<Texture2D>(folder + stickKnobImage);
    roundImage_ = r.load<Texture2D>(folder + buttonImage);
    pressedImage_ = r.load<Texture2D>(folder + buttonPressedImage);
}

void TouchControls::onEnabled() {
    findScale();
    loadImages();
    buttonFingers_.assign(buttons.size(), 0);
    toggled_.assign(buttons.size(), 0);
    heldKeys_.assign(buttons.size(), std::nullopt);
    openedBy_ = -1;
    hasToggles_ = std::any_of(buttons.begin(), buttons.end(),
                              [](const Button& b) { return b.toggleKey && b.binding.key; });
    plain_.backgroundColor = {1, 1, 1, 0.25f};
    plainStrong_.backgroundColor = {1, 1, 1, 0.5f};
    labelStyle_.alignment = TextAlignment::MiddleCenter;
    labelStyle_.textColor = {1, 1, 1, 0.85f};
    labelStyle_.fontSize = static_cast<int>(16 * scale());
    EngineServices::of(runtime()).touchScreen().addReceiver(*this, this);
    registered_ = true;
}

void TouchControls::onDisabled() {
    if (registered_) {
        // Fingers still down become orphans in the touch screen, so no lift will arrive for them
        // and the state below has to be cleared here.
        EngineServices::of(runtime()).touchScreen().removeReceiver(*this);
        registered_ = false;
    }
    // Whatever the fingers held ends with the controls.
    owned_.clear();
    stickFinger_.reset();
    forwardHeld_ = false;
    buttonFingers_.assign(buttons.size(), 0);
    heldKeys_.assign(buttons.size(), std::nullopt);
    openedBy_ = -1;
    // Drops the holds all at once instead of letting go button by button. The axis counts are kept
    // apart from states_ and need their own reset.
    states_ = KeyStates();
    axisPushes_.fill(0);
}

void TouchControls::onFrame() {
    // The toggles follow the keys as the game reads them this frame, from every feed.
    if (!hasToggles_) {
        return;
    }
    const InputSource& in = runtime().input();
    for (std::size_t i = 0; i < buttons.size() && i < toggled_.size(); ++i) {
        const Button& b = buttons[i];
        if (!b.toggleKey || !b.binding.key) {
            continue;
        }
        if (in.keyHeld(*b.toggleKey)) {
            toggled_[i] = 0;
        } else if (in.keyHeld(*b.binding.key)) {
            toggled_[i] = 1;
        }
    }
}

void TouchControls::drawCircle(Gui& gui, const Circle& c, const Texture2D* image,
                               const Texture2D* pressed, bool down, std::string_view text) {
    if (down && pressed != nullptr) {
        gui.drawTexture(c.rect(), pressed);
    } else if (image != nullptr) {
        gui.drawTexture(c.rect(), image);
        if (down) {
            gui.drawTexture(c.rect(), image); // twice as solid
        }
    } else {
        gui.label(c.rect(), {}, down ? &plainStrong_ : &plain_);
    }
    if (!text.empty()) {
        // As large as the button allows: icons read at a glance, and a longer label is drawn
        // smaller by the label's own fitting.
        const Rect r = c.rect();
        // A radius of 34 gives 28.9, cut to 28. The lower bound keeps a tiny button from asking
        // for size 0.
        labelStyle_.fontSize = std::max(1, static_cast<int>(c.radius * kLabelPerRadius));
        // Leaves a fifth of the radius free on each side: a radius of 34 makes the text area 54.4
        // wide inside a circle 68 across.
        gui.label({r.x + c.radius * 0.2f, r.y, r.width - c.radius * 0.4f, r.height}, text,
                  &labelStyle_);
    }
}

void TouchControls::onGui() {
    Gui& gui = runtime().gui();
    if (gui.eventType() != GuiEventType::Repaint) {
        return;
    }
    if (!EngineServices::of(runtime()).guiBackend()->drawsSeen()) {
        // Nobody sees the controls, and in the repaint a draw changes nothing else.
        return;
    }
    // Every control of this repaint is placed on the same screen at the same scale.
    const Frame f = frame();
    if (hasStick) {
        const Circle base = stickArea(f);
        const Vector2 d = stickDeflection(base);
        const Vector2 knob{base.centre.x + d.x * base.radius, base.centre.y - d.y * base.radius};
        drawCircle(gui, base, baseImage_.get(), nullptr, false, {});
        drawCircle(gui, {knob, base.radius * 0.45f}, knobImage_.get(), nullptr,
                   stickFinger_.has_value(), {});
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttonShown(i)) {
            continue;
        }
        const Button& b = buttons[i];
        // An opener shows pressed while its group is open.
        const bool down = buttonDown(i) || openedBy_ == static_cast<int>(i);
        drawCircle(gui, place(f, b), roundImage_.get(), pressedImage_.get(), down, buttonLabel(i));
    }
}

} // namespace wb
