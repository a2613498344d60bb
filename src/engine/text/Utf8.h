#pragma once
// UTF-8 decoding for text that comes from players and scene files: never trusts the bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace wb {

// Stands in for every byte sequence that is not well-formed UTF-8.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at `text[pos]` and moves `pos` past it. A malformed sequence
// (a stray continuation byte, a truncated or overlong form, a surrogate, a value beyond
// U+10FFFF) yields U+FFFD and consumes one byte, so decoding always moves on. `pos` must be
// below `text.size()`.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

// Removes the last character of `text` (its lead byte and its continuation bytes), as Backspace
// does; nothing when `text` is empty.
void popCharacter(std::string& text);

} // namespace wb
