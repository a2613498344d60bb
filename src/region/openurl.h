#pragma once
// The consent panel's controls: the player's answer about personalised ads, the privacy policy,
// and leaving the game. The answer is the integer preference "NPA" that every ad request reads.

#include "platform/core/Component.h"
#include "platform/core/SceneFields.h"

namespace wb {

class openurl : public Component {
public:
    // Personalised ads allowed: "NPA" = 0, then the menu.
    void ButtonYesNPA();
    // Non-personalised ads requested: "NPA" = 1, then the menu.
    void ButtonNoNPA();
    // Quits the game without answering.
    void ButtonLater();
    // Opens the privacy policy in the system browser; the game stays where it is.
    void OpenURLNow();
    // Kept for the control that once led to a paid edition; does nothing.
    void OpenPaidApp();

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<openurl>("openurl", operation("ButtonYesNPA", &openurl::ButtonYesNPA),
                                operation("ButtonNoNPA", &openurl::ButtonNoNPA),
                                operation("ButtonLater", &openurl::ButtonLater),
                                operation("OpenURLNow", &openurl::OpenURLNow),
                                operation("OpenPaidApp", &openurl::OpenPaidApp));
    }
};

} // namespace wb
