#pragma once
// The on-screen keyboard as a recorder: every opening is recorded with its flags, and input
// (typeText, backspace, finish: from an input script or the window's typing) goes to the
// keyboard opened last.

#include "platform/services/ScreenKeyboard.h"

#include <memory>
#include <string>
#include <vector>

namespace wb {

struct KeyboardOpening {
    std::string initialText;
    KeyboardLayout layout = KeyboardLayout::Default;
    bool autocorrect = false;
    bool multiline = false;
};

class RecordingKeyboard final : public ScreenKeyboard {
public:
    std::shared_ptr<KeyboardSession> open(std::string_view initialText, KeyboardLayout layout,
                                          bool autocorrect, bool multiline) override;

    // Input for the open keyboard; ignored when none is open. A single-line keyboard drops line
    // breaks.
    void typeText(std::string_view text);
    void backspace();
    // The player pressed done: the session reports done() and the keyboard closes.
    void finish();

    bool isOpen() const { return current_ != nullptr; }
    const std::vector<KeyboardOpening>& openings() const { return openings_; }

private:
    class Session;
    std::shared_ptr<Session> current_;
    bool currentMultiline_ = false;
    std::vector<KeyboardOpening> openings_;
};

} // namespace wb
