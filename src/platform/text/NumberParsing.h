#pragma once
// Culture-neutral number parsing in the most permissive style: "." is the decimal point and ","
// the thousands separator, and around the digits the text may carry white space, one sign (before
// or after the digits) or parentheses for a negative value, an exponent, and one currency sign
// ("¤" or "$") before or after the number. Pure and allocation-free.

#include <string_view>

namespace wb {

// Parses all of `text` as a 32-bit float. On success writes `out` and returns true; on failure
// (no digits, stray characters, unbalanced parentheses, a value beyond the float range, NaN or
// infinity spelled out) returns false and leaves `out` alone. Values too small for a float
// become zero with their sign.
bool parseNumber(std::string_view text, float& out);

} // namespace wb
