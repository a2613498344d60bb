#pragma once
// Writes the player's name on the creature's name tag: the text of the preference `preference`
// (the name typed in the menu) drawn over the tag as the main camera sees it, as large as the
// tag's height on screen allows. The tag is the object's own box: its world size is the
// object's scale (a unit box scaled to a bar). Nothing is drawn while the tag is behind the
// camera; without a name there is no tag at all: the bar (the object's Model) is switched off
// too, so no blank tag hangs over the creature.

#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/services/Gui.h"

#include "platform/core/SceneFields.h"
#include <string>

namespace wb {

class NameTag : public Component {
public:
    std::string preference = "PlayerName";
    // Share of the tag's height the letters take.
    float textHeight = 0.8f;
    GuiColor color{0.1f, 0.08f, 0.02f, 1.0f};

    void onStart() override;
    void onGui() override;

    const std::string& text() const { return text_; }
    // Where the tag lies on screen now, in GUI pixels from the top-left; false when it does
    // not show (no main camera, or behind it).
    bool screenRect(Rect& out) const;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<NameTag>("NameTag", field("preference", &NameTag::preference),
                                field("textHeight", &NameTag::textHeight),
                                field("color", &NameTag::color));
    }

private:
    std::string text_;
    GuiStyle style_;
};

} // namespace wb
