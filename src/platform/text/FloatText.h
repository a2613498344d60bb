#pragma once
// Floats to text and back, the same on every standard library: the shortest text that reads
// back as the same float, exactly as std::to_chars writes it (so traces and logs do not depend
// on the toolchain), and the reading of a plain decimal text as std::from_chars does it.
//
// Where the library has floating-point to_chars / from_chars they do the work; elsewhere (the
// browser build's libc++) the portable forms below do. Both forms are always built, so the
// portable one is checked against the library's wherever the library has one.

#include <string>
#include <system_error>

namespace wb {

struct FloatTextResult {
    char* end = nullptr;
    std::errc error{};
};

struct FloatReadResult {
    const char* end = nullptr;
    std::errc error{};
};

// Writes the shortest round-trip text of `value` into [first, last): "0.1", "1e-04",
// "123456792", "3.4028235e+38", "-inf", "nan". value_too_large when it does not fit.
FloatTextResult writeShortest(char* first, char* last, float value);
// The same, as a string.
std::string shortestText(float value);

// Reads a decimal number: an optional '-', digits with an optional '.', an optional exponent
// ("e", an optional sign, digits); or inf, infinity, nan. No white space and no '+' in front.
// A value beyond the float's range gives result_out_of_range (and `out` untouched), as does
// one so small that it reads as zero although its digits are not all zeros.
FloatReadResult readFloat(const char* first, const char* last, float& out);

namespace portable {
// The forms used where the standard library has none; exposed for the tests.
FloatTextResult writeShortest(char* first, char* last, float value);
FloatReadResult readFloat(const char* first, const char* last, float& out);
} // namespace portable

} // namespace wb
