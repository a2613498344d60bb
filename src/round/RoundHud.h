#pragma once
// The round's HUD over the level, at the phone's density (the scene's GUI scale) in the top-left
// corner, clear of the on-screen controls (the stick and buttons at the bottom, the pause button
// top right): the time left, what is done of the total ("Caught 2 / 6") and the best result kept
// ("Best 4 in 1:05", or "Best —" before the first). Hidden once the round is over (the results
// panel tells it then). Sizes are reference units.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"
#include "platform/math/Vector2.h"
#include "platform/services/Gui.h"
#include "round/PanelGui.h"
#include "round/Round.h"

#include <string>

namespace wb {

class RoundHud : public Component {
public:
    // What is done: "Caught" (the hunt), "Broken" (the targets).
    std::string scoreWord = "Caught";
    // From the top-left corner to the panel's, and its width.
    Vector2 offset{16.0f, 16.0f};
    float width = 190.0f;

    // The panel's rectangle on the current screen, in pixels (its lines below one another).
    Rect panel() const;

    void onStart() override;
    void onGui() override;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<RoundHud>("RoundHud", field("scoreWord", &RoundHud::scoreWord),
                                 field("offset", &RoundHud::offset),
                                 field("width", &RoundHud::width), needsSibling<Round>("Round"));
    }

private:
    void writeTexts(float secondsLeft);

    Round* round_ = nullptr;
    // What the texts show, so that they are written only when it changes.
    struct Shown {
        int seconds = -1, score = -1, total = -1, best = -1, bestMilliseconds = -1;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
    char clockText_[16] = "";
    char scoreText_[64] = "";
    char bestText_[64] = "";
    PanelScale scale_;
    GuiStyle back_, clock_, line_;
    int styledAt_ = 0; // the scale the styles' sizes were made for (in hundredths)
    void style(float s);
};

} // namespace wb
