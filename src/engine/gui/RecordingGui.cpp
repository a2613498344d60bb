#include "engine/gui/RecordingGui.h"

#include "engine/text/Utf8.h"
#include "platform/services/Screen.h"

#include <cmath>
#include <cstring>

namespace wb {

namespace {

// A single-line field takes no line breaks or other control characters.
void appendTyped(std::string& s, std::string_view typed) {
    for (char ch : typed) {
        // char may be signed: without the cast, the bytes of a non-ASCII UTF-8 character would be
        // negative and be dropped as control characters. Typing "a\tb" appends "ab".
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) {
            s.push_back(ch);
        }
    }
}

} // namespace

RecordingGui::RecordingGui(const Screen& screen) : screen_(screen) {
    defaultLabel_.font = "default";
    defaultLabel_.fontSize = 14;
    queued_.reserve(8);
    frameInput_.reserve(8);
    events_.reserve(8);
}

// ---------------------------------------------------------------------------------------------
// Input

void RecordingGui::queuePointerTap(float x, float y) {
    Input& in = queued_.emplace_back();
    in.kind = InputKind::Tap;
    in.pointer = {x, y};
}

void RecordingGui::queuePointerDown(float x, float y) {
    Input& in = queued_.emplace_back();
    in.kind = InputKind::Down;
    in.pointer = {x, y};
}

void RecordingGui::queuePointerUp(float x, float y) {
    Input& in = queued_.emplace_back();
    in.kind = InputKind::Up;
    in.pointer = {x, y};
}

void RecordingGui::queueKey(Key key) {
    Input& in = queued_.emplace_back();
    in.kind = InputKind::Key;
    in.key = key;
}

void RecordingGui::queueText(std::string_view text) {
    Input& in = queued_.emplace_back();
    in.kind = InputKind::Text;
    in.text.assign(text);
}

// ---------------------------------------------------------------------------------------------
// Frame and events

RecordingGui::EventSlot& RecordingGui::addEvent(GuiEventType type) {
    // Slots outlive the frame so that their strings and draw lists keep their memory; a new one is
    // made only when this frame needs more than any before it. Growing may move the slots, so a
    // returned reference holds only until the next addEvent().
    if (static_cast<std::size_t>(eventCount_) == events_.size()) {
        events_.emplace_back();
    }
    EventSlot& slot = events_[eventCount_++];
    slot.info.type = type;
    slot.info.key.reset();
    slot.info.pointer = {};
    slot.info.text.clear();
    slot.drawCount = 0;
    return slot;
}

int RecordingGui::beginFrame() {
    editingText_ = false;
    frameInput_.clear();
    frameInput_.swap(queued_);
    eventCount_ = 0;
    current_ = -1;
    addEvent(GuiEventType::Layout);
    const float h = static_cast<float>(screen_.height());
    for (const Input& in : frameInput_) {
        switch (in.kind) {
        case InputKind::Tap: {
            // Pointer space has y up from the bottom edge; GUI space has y down from the top.
            const Vector2 gui(in.pointer.x, h - in.pointer.y);
            addEvent(GuiEventType::PointerDown).info.pointer = gui;
            addEvent(GuiEventType::PointerUp).info.pointer = gui;
            break;
        }
        case InputKind::Down:
        case InputKind::Up:
            addEvent(in.kind == InputKind::Down ? GuiEventType::PointerDown
                                                : GuiEventType::PointerUp)
                .info.pointer = Vector2(in.pointer.x, h - in.pointer.y);
            break;
        case InputKind::Key:
            addEvent(GuiEventType::KeyDown).info.key = in.key;
            break;
        case InputKind::Text:
            addEvent(GuiEventType::KeyDown).info.text.assign(in.text);
            break;
        }
    }
    addEvent(GuiEventType::Repaint);
    return eventCount_;
}

void RecordingGui::beginEvent(int index) {
    current_ = index;
    matrix_ = Matrix4x4::identity();
    matrixIsIdentity_ = true;
    inverseValid_ = false;
    // Restarting the count gives the n-th control the same id in each event. pressedControl_ is
    // left alone here, as a press must be remembered until its PointerUp, perhaps several frames
    // later.
    nextControlId_ = 0;
    nextName_.clear();
    pressClaimedField_ = false;
}

void RecordingGui::endEvent() {
    if (current_ >= 0) {
        const GuiEventType type = events_[current_].info.type;
        if (type == GuiEventType::PointerDown && !pressClaimedField_) {
            // A press beside every text field takes the keyboard focus away.
            focusId_ = -1;
            focusName_.clear();
            focusByName_ = false;
        }
        // Cleared only after the controls have run, since button() compares against it during this
        // event. A further PointerUp without a new PointerDown then clicks nothing.
        if (type == GuiEventType::PointerUp) {
            pressedControl_ = -1;
        }
    }
    current_ = -1;
}

std::span<const GuiDraw> RecordingGui::draws(int index) const {
    const EventSlot& slot = events_[index];
    return {slot.draws.data(), slot.drawCount};
}

std::span<const GuiDraw> RecordingGui::repaintDraws() const {
    if (eventCount_ == 0) {
        return {};
    }
    return draws(eventCount_ - 1);
}

GuiEventType RecordingGui::eventType() const {
    return current_ >= 0 ? events_[current_].info.type : GuiEventType::Layout;
}

std::optional<Key> RecordingGui::eventKey() const {
    return current_ >= 0 ? events_[current_].info.key : std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Drawing and controls

void RecordingGui::setMatrix(const Matrix4x4& m) {
    matrix_ = m;
    inverseValid_ = false;
    // Bit for bit: a negative zero anywhere would make the full product differ.
    static const Matrix4x4 kIdentity = Matrix4x4::identity();
    matrixIsIdentity_ = std::memcmp(&m, &kIdentity, sizeof m) == 0;
}

// Fills the next free draw of the current event, or the scratch draw outside an event or with
// recording off, so controls can work on the result either way. The reference is good until the
// next record(), which may grow the list or reuse the scratch draw.
GuiDraw& RecordingGui::record(GuiDrawKind kind, const Rect& rect, const GuiStyle* style) {
    GuiDraw* d = &scratch_;
    if (current_ >= 0 && recording_) {
        EventSlot& slot = events_[current_];
        if (slot.drawCount == slot.draws.size()) {
            slot.draws.emplace_back();
        }
        d = &slot.draws[slot.drawCount++];
    }
    // Draws are reused, so each field has to be set below: one left out would still show what an
    // earlier draw put there.
    d->kind = kind;
    d->rect = rect;
    d->matrix = matrix_;
    const float x0 = rect.x, y0 = rect.y, x1 = rect.xMax(), y1 = rect.yMax();
    // A corner's coordinates are finite when the far ones are: an x or y that is infinite or
    // NaN makes its maximum so too.
    if (matrixIsIdentity_ && std::isfinite(x1) && std::isfinite(y1)) {
        // Most draws are made under the identity: the product gives each finite coordinate
        // back as it is, but for a negative zero, which the sum with the zero terms makes +0.
        d->corners = {{{x0 + 0.0f, y0 + 0.0f},
                       {x1 + 0.0f, y0 + 0.0f},
                       {x1 + 0.0f, y1 + 0.0f},
                       {x0 + 0.0f, y1 + 0.0f}}};
    } else {
        const Vector3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = matrix_.multiplyPoint(corners[i]);
            d->corners[i] = {p.x, p.y};
        }
    }
    d->texture = nullptr;
    d->text.clear();
    d->style = style ? *style : defaultLabel_;
    d->styled = style != nullptr;
    d->visible = true;
    d->controlName.assign(nextName_);
    nextName_.clear();
    d->focused = false;
    d->clicked = false;
    return *d;
}

bool RecordingGui::pointerInside(const Rect& rect) const {
    if (current_ < 0) {
        return false;
    }
    const GuiEventRecord& e = events_[current_].info;
    if (e.type != GuiEventType::PointerDown && e.type != GuiEventType::PointerUp) {
        return false;
    }
    // The inverse is worked out at the first hit test after a transform change and shared by later
    // ones. Under a scale of 2 about the origin, a pointer at GUI x 30 becomes local x 15, inside
    // a rectangle from 10 to 20.
    if (!inverseValid_) {
        inverse_ = matrix_.inverse();
        inverseValid_ = true;
    }
    const Vector3 local = inverse_.multiplyPoint({e.pointer.x, e.pointer.y, 0.0f});
    return rect.contains({local.x, local.y});
}

bool RecordingGui::isFocused(int controlId, const std::string& name) const {
    if (focusByName_) {
        return !name.empty() && name == focusName_;
    }
    return focusId_ >= 0 && controlId == focusId_;
}

void RecordingGui::drawTexture(const Rect& rect, const Texture2D* texture) {
    // Returns before the pending name is touched, so the name stays for the next draw.
    if (texture == nullptr) {
        return;
    }
    if (!recording_) {
        nextName_.clear(); // as a recorded draw, it takes the name meant for the next control
        return;
    }
    record(GuiDrawKind::Texture, rect, nullptr).texture = texture;
}

void RecordingGui::label(const Rect& rect, std::string_view text, const GuiStyle* style) {
    if (!recording_) {
        nextName_.clear(); // as a recorded draw, it takes the name meant for the next control
        return;
    }
    record(GuiDrawKind::Label, rect, style).text.assign(text);
}

std::string RecordingGui::textField(const Rect& rect, std::string_view text,
                                    const GuiStyle* style) {
    const int id = nextControlId_++;
    GuiDraw& d = record(GuiDrawKind::TextField, rect, style);
    const GuiEventType type = eventType();

    if (type == GuiEventType::PointerDown && pointerInside(rect)) {
        pressClaimedField_ = true;
        if (d.controlName.empty()) {
            focusId_ = id;
            focusName_.clear();
            focusByName_ = false;
        } else {
            focusName_ = d.controlName;
            focusByName_ = true;
            focusId_ = -1;
        }
    }
    d.focused = isFocused(id, d.controlName);
    editingText_ = editingText_ || d.focused;

    std::string result(text);
    if (d.focused && type == GuiEventType::KeyDown) {
        const GuiEventRecord& e = events_[current_].info;
        if (e.key == Key::Backspace) {
            popCharacter(result);
        } else if (!e.key) {
            appendTyped(result, e.text);
        }
    }
    d.text.assign(result);
    return result;
}

bool RecordingGui::button(const Rect& rect, std::string_view text, const GuiStyle* style) {
    const int id = nextControlId_++;
    GuiDraw& d = record(GuiDrawKind::Button, rect, style);
    d.text.assign(text);
    d.visible = !text.empty() || style != nullptr;

    const GuiEventType type = eventType();
    // Where buttons overlap, the last one drawn takes the press. Going down on id 0 and up over a
    // separate id 1 clicks neither: the first fails the hit test, the second the id comparison.
    if (type == GuiEventType::PointerDown && pointerInside(rect)) {
        pressedControl_ = id;
    } else if (type == GuiEventType::PointerUp && pressedControl_ == id && pointerInside(rect)) {
        d.clicked = true;
    }
    return d.clicked;
}

void RecordingGui::setNextControlName(std::string_view name) {
    nextName_.assign(name);
}

void RecordingGui::focusControl(std::string_view name) {
    focusName_.assign(name);
    focusByName_ = true;
    focusId_ = -1;
}

} // namespace wb
