/*
 * Keeps the text of the keyboard opened last in a session shared with whoever opened it: open()
 * starts one, typeText() and backspace() edit it, and finish() marks it done and lets it go. The
 * opener reads the outcome through its own pointer.
 */
#include "engine/gui/RecordingKeyboard.h"

#include "engine/text/Utf8.h"

namespace wb {

class RecordingKeyboard::Session final : public KeyboardSession {
public:
    const std::string& text() const override { return text_; }
    bool done() const override { return done_; }

    std::string text_;
    bool done_ = false;
};

std::shared_ptr<KeyboardSession> RecordingKeyboard::open(std::string_view initialText,
                                                         KeyboardLayout layout, bool autocorrect,
                                                         bool multiline) {
    openings_.push_back({std::string(initialText), layout, autocorrect, multiline});
    // A new keyboard replaces the one on screen; the old session keeps what it had.
    current_ = std::make_shared<Session>();
    current_->text_.assign(initialText);
    currentMultiline_ = multiline;
    return current_;
}

void RecordingKeyboard::typeText(std::string_view text) {
    if (!current_) {
        return;
    }
    for (char ch : text) {
        // Skipped one character at a time, so the rest still arrives: "a\nb" types "ab".
        if ((ch == '\n' || ch == '\r') && !currentMultiline_) {
            continue;
        }
        current_->text_.push_back(ch);
    }
}

void RecordingKeyboard::backspace() {
    if (!current_) {
        return;
    }
    popCharacter(current_->text_);
}

void RecordingKeyboard::finish() {
    if (!current_) {
        return;
    }
    current_->done_ = true;
    // Later input finds no session, while the opener's pointer keeps the text and the done flag
    // alive.
    current_.reset();
}

} // namespace wb
