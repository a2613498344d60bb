#include "platform/text/FloatText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

// libstdc++ and current libc++ announce floating-point to_chars with this macro.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define WB_LIBRARY_FLOAT_CHARCONV 1
#endif

namespace wb {

namespace portable {

namespace {

FloatTextResult put(char* first, char* last, std::string_view text) {
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

} // namespace

FloatTextResult writeShortest(char* first, char* last, float value) {
    const bool negative = std::signbit(value);
    const char* sign = negative ? "-" : "";
    char out[72];
    if (std::isnan(value) || std::isinf(value) || value == 0.0f) {
        std::snprintf(out, sizeof out, "%s%s", sign,
                      std::isnan(value) ? "nan" : (std::isinf(value) ? "inf" : "0"));
        return put(first, last, out);
    }
    // The fewest significant digits that read back as the same float, and of those the ones
    // closest to it. printf's correctly rounded digits are the closest; when they just miss
    // the float's rounding interval (which is uneven next to a power of two), a neighbour one
    // unit away in the last digit may still be inside it.
    const double magnitude = std::fabs(static_cast<double>(value));
    const float target = std::fabs(value);
    auto readsBack = [target](unsigned long long m, int e10) {
        char text[40];
        std::snprintf(text, sizeof text, "%llue%d", m, e10);
        return std::strtof(text, nullptr) == target;
    };
    unsigned long long mantissa = 0;
    int scale = 0; // the value is mantissa * 10^scale
    for (int precision = 1; precision <= 9; ++precision) {
        char sci[32];
        std::snprintf(sci, sizeof sci, "%.*e", precision - 1, magnitude);
        unsigned long long m = 0;
        const char* c = sci;
        for (; *c != 'e'; ++c) {
            if (*c != '.') {
                m = m * 10 + static_cast<unsigned>(*c - '0');
            }
        }
        const int e10 = std::atoi(c + 1) - (precision - 1);
        if (readsBack(m, e10)) {
            mantissa = m;
            scale = e10;
            break;
        }
        const bool down = m > 1 && readsBack(m - 1, e10);
        const bool up = readsBack(m + 1, e10);
        if (down || up) {
            const double unit = std::pow(10.0, e10);
            const double below = std::fabs(magnitude - static_cast<double>(m - 1) * unit);
            const double above = std::fabs(static_cast<double>(m + 1) * unit - magnitude);
            mantissa = (down && (!up || below <= above)) ? m - 1 : m + 1;
            scale = e10;
            break;
        }
    }
    while (mantissa != 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        ++scale;
    }
    char digits[24];
    const int n = std::snprintf(digits, sizeof digits, "%llu", mantissa);
    const int exponent = scale + n - 1;

    // Scientific: "d.ddde+XX", at least two exponent digits.
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%c%s%.*se%c%02d", digits[0], n > 1 ? "." : "",
                  n - 1, digits + 1, exponent < 0 ? '-' : '+', std::abs(exponent));

    // Fixed: a whole number is written exactly as the float holds it; otherwise the shortest
    // digits around the point.
    char fixed[64]; // up to 39 digits, or "0." and 45 zeros and 9 digits
    if (exponent >= n - 1) {
        std::snprintf(fixed, sizeof fixed, "%.0f", magnitude);
    } else if (exponent >= 0) {
        std::snprintf(fixed, sizeof fixed, "%.*s.%.*s", exponent + 1, digits, n - exponent - 1,
                      digits + exponent + 1);
    } else { // at most 45 zeros after the point, for the smallest subnormal
        char* f = fixed;
        *f++ = '0';
        *f++ = '.';
        for (int i = exponent + 1; i < 0; ++i) {
            *f++ = '0';
        }
        std::memcpy(f, digits, static_cast<std::size_t>(n));
        f[n] = '\0';
    }
    // The shorter wins; a tie goes to the fixed form.
    const char* shorter = std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
    if (negative) {
        out[0] = '-';
        std::strcpy(out + 1, shorter);
        return put(first, last, out);
    }
    return put(first, last, shorter);
}

FloatReadResult readFloat(const char* first, const char* last, float& out) {
    const char* p = first;
    bool negative = false;
    if (p != last && *p == '-') {
        negative = true;
        ++p;
    }
    auto word = [&](std::string_view w) {
        if (static_cast<std::size_t>(last - p) < w.size()) {
            return false;
        }
        for (std::size_t i = 0; i < w.size(); ++i) {
            if ((p[i] | 0x20) != w[i]) {
                return false;
            }
        }
        return true;
    };
    if (word("inf")) {
        p += word("infinity") ? 8 : 3;
        out = negative ? -INFINITY : INFINITY;
        return {p, std::errc()};
    }
    if (word("nan")) {
        p += 3;
        // An optional "(chars)" payload, as strtod reads it.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) {
                ++q;
            }
            if (q != last && *q == ')') {
                p = q + 1;
            }
        }
        out = negative ? -NAN : NAN;
        return {p, std::errc()};
    }
    // The longest prefix of the decimal form; its digits tell a true zero from an underflow.
    const char* start = p;
    bool anyDigit = false;
    bool nonZero = false;
    auto digitsRun = [&] {
        while (p != last && *p >= '0' && *p <= '9') {
            anyDigit = true;
            nonZero = nonZero || *p != '0';
            ++p;
        }
    };
    digitsRun();
    if (p != last && *p == '.') {
        ++p;
        digitsRun();
    }
    if (!anyDigit) {
        return {first, std::errc::invalid_argument};
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) {
            ++q;
        }
        if (q != last && *q >= '0' && *q <= '9') {
            while (q != last && *q >= '0' && *q <= '9') {
                ++q;
            }
            p = q;
        }
    }
    std::string text(start, p);
    const float value = std::strtof(text.c_str(), nullptr);
    if (std::isinf(value) || (value == 0.0f && nonZero)) {
        return {p, std::errc::result_out_of_range};
    }
    out = negative ? -value : value;
    return {p, std::errc()};
}

} // namespace portable

FloatTextResult writeShortest(char* first, char* last, float value) {
#ifdef WB_LIBRARY_FLOAT_CHARCONV
    auto [end, error] = std::to_chars(first, last, value);
    return {end, error};
#else
    return portable::writeShortest(first, last, value);
#endif
}

std::string shortestText(float value) {
    char buffer[48];
    FloatTextResult r = writeShortest(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.end);
}

FloatReadResult readFloat(const char* first, const char* last, float& out) {
#ifdef WB_LIBRARY_FLOAT_CHARCONV
    auto [end, error] = std::from_chars(first, last, out);
    return {end, error};
#else
    return portable::readFloat(first, last, out);
#endif
}

} // namespace wb
