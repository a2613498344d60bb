#pragma once
// The system's on-screen keyboard.

#include <memory>
#include <string>
#include <string_view>

namespace wb {

enum class KeyboardLayout { Default, Numeric, Email, Url };

// One opened keyboard: what the player typed, and whether they finished.
class KeyboardSession {
public:
    virtual ~KeyboardSession() = default;
    virtual const std::string& text() const = 0;
    virtual bool done() const = 0;
};

class ScreenKeyboard {
public:
    virtual ~ScreenKeyboard() = default;
    virtual std::shared_ptr<KeyboardSession>
    open(std::string_view initialText, KeyboardLayout layout, bool autocorrect, bool multiline) = 0;
};

} // namespace wb
