#pragma once
// The consent panel's controls: the player's answer about personalised ads, the privacy policy,
// and leaving the game. The answer is the integer preference "NPA" that every ad request reads.

#include "platform/core/Component.h"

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
};

} // namespace wb
