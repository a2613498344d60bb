#pragma once
// The immediate-mode GUI as a recorder: it runs the frame's GUI events and records every draw,
// with its rectangle's four corners in GUI space after the installed transform. Nothing here
// draws: headless runs and tests read the record, and the renderer's GUI pass
// (engine/render/GuiPainter) paints it offscreen or into the window.
//
// Events of a frame: Layout, then one or more per queued input in queue order (a pointer tap is
// PointerDown + PointerUp, a key is KeyDown with that key, typed text is a KeyDown with no key
// that carries the text), then Repaint. Input is queued for a frame and consumed by the next
// beginFrame(). Every event starts with the identity transform.
//
// Controls are told apart by their order within an event (the n-th button or text field drawn).
// Hit tests map the pointer (pointer space: origin bottom-left, y up) into GUI space with the
// screen height and then through the inverse of the installed transform, so a rotated or scaled
// GUI clicks where it draws. A button reports true on the PointerUp of a tap that went down
// inside the same button. Clicking a text field focuses it; a PointerDown on no field clears
// the focus; focusControl() focuses a field by the name set with setNextControlName(). The
// focused field takes typed text and Backspace.
//
// Recording reuses its storage: after the first frames of a steady GUI nothing is allocated.
// A run that nobody watches (no picture, no trace of the draws) may turn recording off: the
// events, clicks, typing and focus stay as they were, only no draw is kept.

#include "engine/gui/GuiBackend.h"
#include "platform/math/Vector2.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace wb {

class Screen;

enum class GuiDrawKind { Texture, Label, TextField, Button };

// One recorded draw. `texture` is the caller's; it is valid while the caller keeps the texture.
struct GuiDraw {
    GuiDrawKind kind = GuiDrawKind::Label;
    Rect rect;                      // in the space of `matrix`
    Matrix4x4 matrix;               // the transform installed when it was drawn
    std::array<Vector2, 4> corners; // GUI space: top-left, top-right, bottom-right, bottom-left
    const Texture2D* texture = nullptr;
    std::string text;
    GuiStyle style;          // the style used (the default label style when none given)
    bool styled = false;     // a style was passed
    bool visible = true;     // false for a button with no content and no style
    std::string controlName; // from setNextControlName(), or empty
    bool focused = false;    // a text field that had the keyboard focus
    bool clicked = false;    // a button that reported a click in this event
};

struct GuiEventRecord {
    GuiEventType type = GuiEventType::Layout;
    std::optional<Key> key;
    Vector2 pointer;  // GUI space, for pointer events
    std::string text; // typed text, for a text event
};

class RecordingGui final : public GuiBackend {
public:
    explicit RecordingGui(const Screen& screen);

    // --- Input for the next frame
    void queuePointerTap(float x, float y);
    // A pointer going down or up on its own: a finger held over several frames. A button still
    // reports its click on the up, when the down went down on it.
    void queuePointerDown(float x, float y);
    void queuePointerUp(float x, float y);
    void queueKey(Key key);
    void queueText(std::string_view text);

    // --- What the last frame recorded
    int eventCount() const { return eventCount_; }
    const GuiEventRecord& event(int index) const { return events_[index].info; }
    std::span<const GuiDraw> draws(int index) const;
    // The draws of the frame's final (Repaint) event; empty before the first frame.
    std::span<const GuiDraw> repaintDraws() const;
    // The name of the focused control, or empty.
    const std::string& focusedControl() const { return focusName_; }

    // On (the default): every frame's draws are kept as above. Off: draws(), repaintDraws()
    // hold nothing from the next frame on.
    void setRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }

    // --- GuiBackend
    int beginFrame() override;
    void beginEvent(int index) override;
    void endEvent() override;
    bool drawsSeen() const override { return recording_; }

    // --- Gui
    GuiEventType eventType() const override;
    std::optional<Key> eventKey() const override;
    void setMatrix(const Matrix4x4& m) override;
    const Matrix4x4& matrix() const override { return matrix_; }
    void drawTexture(const Rect& rect, const Texture2D* texture) override;
    void label(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr) override;
    std::string textField(const Rect& rect, std::string_view text,
                          const GuiStyle* style = nullptr) override;
    bool button(const Rect& rect, std::string_view text = {},
                const GuiStyle* style = nullptr) override;
    void setNextControlName(std::string_view name) override;
    void focusControl(std::string_view name) override;
    const GuiStyle& defaultLabelStyle() const override { return defaultLabel_; }
    bool editingText() const override { return editingText_; }

private:
    enum class InputKind { Tap, Down, Up, Key, Text };
    struct Input {
        InputKind kind = InputKind::Tap;
        Vector2 pointer;
        Key key = Key::Enter;
        std::string text;
    };
    struct EventSlot {
        GuiEventRecord info;
        std::vector<GuiDraw> draws; // only the first drawCount are this frame's
        std::size_t drawCount = 0;
    };

    GuiDraw& record(GuiDrawKind kind, const Rect& rect, const GuiStyle* style);
    EventSlot& addEvent(GuiEventType type);
    bool pointerInside(const Rect& rect) const;
    bool isFocused(int controlId, const std::string& name) const;

    const Screen& screen_;
    GuiStyle defaultLabel_;
    std::vector<Input> queued_;
    std::vector<Input> frameInput_;
    std::vector<EventSlot> events_;
    GuiDraw scratch_; // takes draws made outside a GUI event
    int eventCount_ = 0;
    int current_ = -1;

    Matrix4x4 matrix_;
    mutable Matrix4x4 inverse_;
    mutable bool inverseValid_ = true;
    bool matrixIsIdentity_ = true;
    bool recording_ = true;

    int nextControlId_ = 0;
    std::string nextName_;
    int pressedControl_ = -1; // the control a PointerDown went down on
    bool pressClaimedField_ = false;
    int focusId_ = -1;
    std::string focusName_;
    bool focusByName_ = false; // focus follows the name rather than the control's position
    bool editingText_ = false; // a focused text field was drawn since the frame began
};

} // namespace wb
