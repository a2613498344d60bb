#pragma once
// The on-screen controls of a level, as a phone player uses them: a virtual stick and round
// buttons, anchored to screen corners, drawn semi-transparent over the game.
//
// - The stick drives "Horizontal" and "Vertical" while a finger holds it: the finger's distance
//   from the stick's centre over its radius, each axis clamped to [-1, 1] (up is forward). With
//   `forwardKey` set, pushing it forward past half also holds that key (the creatures walk
//   while ArrowUp is held). Let go, it springs back to 0.
// - A button produces what it is bound to: a key (held while a finger is on it, pressed and
//   released in the frames where that happens, and whatever else the key gives on a keyboard:
//   an arrow's axis, Space's "Jump"; see KeyEffects), a pointer button (pressed in the frame the
//   finger goes down) or a named button such as "Jump" (held). A toggle alternates between two
//   keys (the stance: battle, then calm), and it keeps in step with whoever else holds those
//   keys (the keyboard's 2 and 1, a pad's shoulders, the script): a frame in which the second
//   key is held makes its next press give the first, one in which only the first is held makes
//   it give the second, so its label always matches the stance the creature is in (the second
//   key wins when both are held, as the calm stance does). So that a thumb finds the few controls
//   it uses most, the rest can sit in a group behind one button that opens it: hidden and
//   untouchable while the group is closed; closing it lets go of what its buttons held.
// - Every finger is independent: the stick and any buttons at once. A finger belongs to the
//   control it went down on until it lifts, wherever it slides.
// - Sizes and distances are reference units, scaled by the scene's GuiScale (its screen
//   controller) where there is one and otherwise taken as pixels; a button may name a place of
//   its own for a landscape screen (`landscape`); images come from that
//   scale's density folder, and plain translucent squares stand in for missing ones. A held
//   control shows its pressed image (or twice its image).

#include "engine/input/Finger.h"
#include "engine/input/KeyStatesFeed.h"
#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/services/Gui.h"

#include "platform/core/SceneFields.h"
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wb {

class GuiScale;
class Texture2D;

enum class ScreenCorner { TopLeft, TopRight, BottomLeft, BottomRight };

class TouchControls : public Component, public FingerReceiver, public KeyStatesFeed {
public:
    struct Stick {
        ScreenCorner corner = ScreenCorner::BottomLeft;
        Vector2 offset{130.0f, 130.0f}; // from the corner to the centre
        float radius = 80.0f;
        std::optional<Key> forwardKey;
    };
    struct Binding {
        std::optional<Key> key;
        int pointer = -1;
        std::string button;
    };
    struct Button {
        ScreenCorner corner = ScreenCorner::BottomRight;
        Vector2 offset{80.0f, 80.0f};
        float radius = 34.0f;
        Binding binding;
        std::string label;
        // A toggle (the stance): presses alternate between the binding's key and this one,
        // starting with the binding's; `toggleLabel` shows while the next press gives this key.
        // Either key held by anyone sets which one the next press gives.
        std::optional<Key> toggleKey;
        std::string toggleLabel;
        // Shown, and taking fingers, only while this group is open.
        std::string group;
        // Opens this group, or closes it when open, instead of giving a binding; opening one
        // group closes any other.
        std::string opens;
        // Where it sits instead on a screen wider than tall (a phone held sideways), when the
        // portrait place would put it where the creature is.
        struct Place {
            ScreenCorner corner = ScreenCorner::BottomRight;
            Vector2 offset;
        };
        std::optional<Place> landscape;
    };
    struct Circle {
        Vector2 centre;
        float radius = 0;
        bool contains(Vector2 p) const;
        Rect rect() const { return {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}; }
    };

    // A finger landing this far beyond the stick's radius (as a share of it) still takes it.
    static constexpr float kStickReach = 1.4f;
    // The stick pushed forward past this holds `forwardKey`.
    static constexpr float kForward = 0.5f;
    // A button's label is drawn at this share of its radius.
    static constexpr float kLabelPerRadius = 0.85f;

    bool hasStick = true;
    Stick stick;
    std::vector<Button> buttons;
    // Image paths below the density folder.
    std::string stickBaseImage = "touch/stick_base";
    std::string stickKnobImage = "touch/stick_knob";
    std::string buttonImage = "touch/button";
    std::string buttonPressedImage = "touch/button_pressed";

    // --- Layout on the current screen, in screen pixels
    float scale() const;
    Circle stickArea() const;
    Circle buttonArea(std::size_t index) const;
    // Where the knob sits: the stick's centre, or under its finger within the clamped range.
    Vector2 knob() const;
    bool buttonDown(std::size_t index) const;
    // Whether a button is on screen now: outside any group, or in the open one.
    bool buttonShown(std::size_t index) const;
    // What a button shows now (a toggle's label follows what its next press gives).
    const std::string& buttonLabel(std::size_t index) const;

    // --- Component
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;
    void onGui() override;

    // --- FingerReceiver
    bool claimFinger(int id, Vector2 position) override;
    void moveFinger(int id, Vector2 position) override;
    void liftFinger(int id, Vector2 position) override;

    // --- InputFeed
    void startFrame(std::uint64_t frame) override;
    float readAxis(std::string_view name) const override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<TouchControls>(
            "TouchControls", field("hasStick", &TouchControls::hasStick),
            field("stick", &TouchControls::stick), field("buttons", &TouchControls::buttons),
            field("stickBaseImage", &TouchControls::stickBaseImage),
            field("stickKnobImage", &TouchControls::stickKnobImage),
            field("buttonImage", &TouchControls::buttonImage),
            field("buttonPressedImage", &TouchControls::buttonPressedImage));
    }

private:
    static constexpr int kStick = -1;
    static constexpr int kNothing = -2;
    struct Owned {
        int finger;
        int control; // a button's index, kStick, or kNothing (a second finger on the stick)
    };

    // What placing a control on the screen reads: the scale and the screen's size.
    struct Frame {
        float scale;
        float width;
        float height;
    };
    Frame frame() const;
    static Circle place(const Frame& f, ScreenCorner corner, Vector2 offset, float radius);
    static Circle place(const Frame& f, const Button& b);
    Circle stickArea(const Frame& f) const;
    Vector2 stickDeflection(const Circle& area) const;
    Vector2 stickDeflection() const;
    void press(std::size_t index);
    void letGo(std::size_t index);
    void closeGroup();
    void findScale();
    void loadImages();
    void drawCircle(Gui& gui, const Circle& c, const Texture2D* image, const Texture2D* pressed,
                    bool down, std::string_view text);

    // Where an axis's pushes are counted in axisPushes_ (negative, then positive); -1 for none.
    static int axisPlace(std::string_view axis);
    void pushAxis(Key key, int by);

    std::vector<Owned> owned_;
    // Buttons held that push "Horizontal" back and forth, then "Vertical" (see KeyEffects).
    std::array<std::uint8_t, 4> axisPushes_{};
    std::vector<int> buttonFingers_;
    std::vector<char> toggled_;                // a toggle's next press gives its toggleKey
    std::vector<std::optional<Key>> heldKeys_; // the key each held button holds
    int openedBy_ = -1;                        // the button whose group is open, or -1
    bool hasToggles_ = false;                  // as of onEnabled
    std::optional<int> stickFinger_;
    Vector2 stickPosition_;
    bool forwardHeld_ = false;
    Ref<Component> scaleOwner_;
    // scaleOwner_ as the scale it is, found once: only meaningful while scaleOwner_ lives.
    const GuiScale* scaleSource_ = nullptr;
    bool registered_ = false;
    std::shared_ptr<const Texture2D> baseImage_, knobImage_, roundImage_, pressedImage_;
    GuiStyle plain_, plainStrong_, labelStyle_;
};

} // namespace wb
