#include "engine/input/TouchControls.h"

#include "engine/World.h"
#include "platform/core/SceneObject.h"
#include "platform/services/GuiScale.h"
#include "platform/services/ResourceStore.h"

#include <algorithm>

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
    if (auto* s = dynamic_cast<const GuiScale*>(scaleOwner_.get())) {
        return s->ScaleFactor();
    }
    return 1.0f;
}

TouchControls::Circle TouchControls::place(ScreenCorner corner, Vector2 offset,
                                           float radius) const {
    const float s = scale();
    const float w = static_cast<float>(runtime().screen().width());
    const float h = static_cast<float>(runtime().screen().height());
    const bool right = corner == ScreenCorner::TopRight || corner == ScreenCorner::BottomRight;
    const bool bottom = corner == ScreenCorner::BottomLeft || corner == ScreenCorner::BottomRight;
    return {{right ? w - offset.x * s : offset.x * s, bottom ? h - offset.y * s : offset.y * s},
            radius * s};
}

TouchControls::Circle TouchControls::stickArea() const {
    return place(stick.corner, stick.offset, stick.radius);
}

TouchControls::Circle TouchControls::buttonArea(std::size_t index) const {
    const Button& b = buttons[index];
    return place(b.corner, b.offset, b.radius);
}

Vector2 TouchControls::stickDeflection() const {
    if (!stickFinger_) {
        return {};
    }
    const Circle c = stickArea();
    if (!(c.radius > 0)) {
        return {};
    }
    return {clampUnit((stickPosition_.x - c.centre.x) / c.radius),
            clampUnit((c.centre.y - stickPosition_.y) / c.radius)};
}

Vector2 TouchControls::knob() const {
    const Circle c = stickArea();
    const Vector2 d = stickDeflection();
    return {c.centre.x + d.x * c.radius, c.centre.y - d.y * c.radius};
}

bool TouchControls::buttonDown(std::size_t index) const {
    return index < buttonFingers_.size() && buttonFingers_[index] > 0;
}

// ---------------------------------------------------------------------------------------------
// Fingers

bool TouchControls::claimFinger(int id, Vector2 p) {
    buttonFingers_.resize(buttons.size());
    // Buttons first: they are the smaller targets.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttonArea(i).contains(p)) {
            owned_.push_back({id, static_cast<int>(i)});
            press(i);
            return true;
        }
    }
    if (hasStick) {
        Circle reach = stickArea();
        reach.radius *= kStickReach;
        if (reach.contains(p)) {
            if (stickFinger_) {
                owned_.push_back({id, kNothing}); // the stick has its finger; this one rests
            } else {
                owned_.push_back({id, kStick});
                stickFinger_ = id;
                moveFinger(id, p);
            }
            return true;
        }
    }
    return false;
}

void TouchControls::moveFinger(int id, Vector2 p) {
    if (stickFinger_ != id) {
        return;
    }
    stickPosition_ = p;
    const bool forward = stickDeflection().y > kForward;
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
    const int control = it->control;
    owned_.erase(it);
    if (control == kStick) {
        stickFinger_.reset();
        if (forwardHeld_) {
            states_.release(*stick.forwardKey);
            forwardHeld_ = false;
        }
    } else if (control >= 0) {
        letGo(static_cast<std::size_t>(control));
    }
}

void TouchControls::press(std::size_t index) {
    const Binding& b = buttons[index].binding;
    ++buttonFingers_[index];
    if (b.key) {
        states_.hold(*b.key);
    }
    if (b.pointer >= 0) {
        states_.pressPointer(b.pointer);
    }
    if (!b.button.empty()) {
        states_.holdButton(b.button);
    }
}

void TouchControls::letGo(std::size_t index) {
    if (index >= buttonFingers_.size() || buttonFingers_[index] == 0) {
        return;
    }
    --buttonFingers_[index];
    const Binding& b = buttons[index].binding;
    if (b.key) {
        states_.release(*b.key);
    }
    if (!b.button.empty()) {
        states_.releaseButton(b.button);
    }
}

void TouchControls::beginFrame(std::uint64_t) {
    states_.clearEdges();
}

float TouchControls::readAxis(std::string_view name) const {
    if (name == "Horizontal") {
        return stickDeflection().x;
    }
    if (name == "Vertical") {
        return stickDeflection().y;
    }
    return 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and drawing

void TouchControls::findScale() {
    scaleOwner_.reset();
    runtime().scenes().forEachObject([this](SceneObject& o) {
        for (Component& c : o.components()) {
            if (dynamic_cast<GuiScale*>(&c) != nullptr) {
                scaleOwner_ = c.ref<Component>();
                return false;
            }
        }
        return true;
    });
}

void TouchControls::loadImages() {
    const auto* s = dynamic_cast<const GuiScale*>(scaleOwner_.get());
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
    plain_.backgroundColor = {1, 1, 1, 0.25f};
    plainStrong_.backgroundColor = {1, 1, 1, 0.5f};
    labelStyle_.alignment = TextAlignment::MiddleCenter;
    labelStyle_.textColor = {1, 1, 1, 0.85f};
    labelStyle_.fontSize = static_cast<int>(16 * scale());
    World::of(runtime()).touchScreen().addReceiver(*this, this);
    registered_ = true;
}

void TouchControls::onDisabled() {
    if (registered_) {
        World::of(runtime()).touchScreen().removeReceiver(*this);
        registered_ = false;
    }
    // Whatever the fingers held ends with the controls.
    owned_.clear();
    stickFinger_.reset();
    forwardHeld_ = false;
    buttonFingers_.assign(buttons.size(), 0);
    states_ = KeyStates();
}

void TouchControls::drawCircle(const Circle& c, const Texture2D* image, const Texture2D* pressed,
                               bool down, std::string_view text) {
    Gui& gui = runtime().gui();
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
        gui.label(c.rect(), text, &labelStyle_);
    }
}

void TouchControls::onGui() {
    Gui& gui = runtime().gui();
    if (gui.eventType() != GuiEventType::Repaint) {
        return;
    }
    if (hasStick) {
        const Circle base = stickArea();
        drawCircle(base, baseImage_.get(), nullptr, false, {});
        drawCircle({knob(), base.radius * 0.45f}, knobImage_.get(), nullptr,
                   stickFinger_.has_value(), {});
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        drawCircle(buttonArea(i), roundImage_.get(), pressedImage_.get(), buttonDown(i),
                   buttons[i].label);
    }
}

} // namespace wb
