#include "platform/text/NumberParsing.h"

#include "platform/text/FloatText.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <system_error>

namespace wb {

namespace {

bool isWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the currency sign at the start of `rest`, or 0. The culture-neutral format's sign
// is U+00A4 CURRENCY SIGN alone; "$" and the like belong to particular cultures.
std::size_t currencyAt(std::string_view rest) {
    return rest.starts_with("\xC2\xA4") ? 2 : 0;
}

// More digits than this cannot change a float's rounding; the rest only count as "not exact".
constexpr int kMaxDigits = 120;

} // namespace

bool parseNumber(std::string_view text, float& out) {
    const std::size_t n = text.size();
    std::size_t p = 0;
    bool negative = false;
    bool signSeen = false; // a sign or an opening parenthesis
    bool parens = false;   // an opening parenthesis still waiting for its closing one
    bool currencySeen = false;

    // Before the digits: white space (not after a sign), one sign or "(", one currency sign.
    while (p < n) {
        const char c = text[p];
        if (isWhite(c) && !signSeen) {
            ++p;
        } else if ((c == '+' || c == '-') && !signSeen) {
            signSeen = true;
            negative = c == '-';
            ++p;
        } else if (c == '(' && !signSeen) {
            signSeen = parens = negative = true;
            ++p;
        } else if (std::size_t len = currencySeen ? 0 : currencyAt(text.substr(p))) {
            currencySeen = true;
            p += len;
        } else {
            break;
        }
    }

    // The digits: value = 0.d1d2d3... x 10^scale, counting significant digits only.
    char digits[kMaxDigits + 1];
    int stored = 0;
    bool inexact = false; // a non-zero digit beyond kMaxDigits was dropped
    int significant = 0;
    std::int64_t scale = 0;
    bool anyDigit = false;
    bool decimal = false;
    while (p < n) {
        const char c = text[p];
        if (isDigit(c)) {
            anyDigit = true;
            if (c != '0' || significant > 0) {
                ++significant;
                if (stored < kMaxDigits) {
                    digits[stored++] = c;
                } else if (c != '0') {
                    inexact = true;
                }
                if (!decimal) {
                    ++scale;
                }
            } else if (decimal) {
                --scale; // a leading zero after the point
            }
            ++p;
        } else if (c == '.' && !decimal) {
            decimal = true;
            ++p;
        } else if (c == ',' && anyDigit && !decimal) {
            ++p; // thousands separators are accepted anywhere among the integer digits
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return false;
    }

    // An exponent counts only with at least one digit; otherwise the "e" stays unread and fails.
    std::int64_t exponent = 0;
    if (p < n && (text[p] == 'e' || text[p] == 'E')) {
        std::size_t q = p + 1;
        bool expNegative = false;
        if (q < n && (text[q] == '+' || text[q] == '-')) {
            expNegative = text[q] == '-';
            ++q;
        }
        if (q < n && isDigit(text[q])) {
            while (q < n && isDigit(text[q])) {
                if (exponent < 1'000'000) {
                    exponent = exponent * 10 + (text[q] - '0');
                }
                ++q;
            }
            if (expNegative) {
                exponent = -exponent;
            }
            p = q;
        }
    }

    // After the digits: white space, one sign if none came before, ")" closing "(", one currency.
    while (p < n) {
        const char c = text[p];
        if (isWhite(c)) {
            ++p;
        } else if ((c == '+' || c == '-') && !signSeen) {
            signSeen = true;
            negative = c == '-';
            ++p;
        } else if (c == ')' && parens) {
            parens = false;
            ++p;
        } else if (std::size_t len = currencySeen ? 0 : currencyAt(text.substr(p))) {
            currencySeen = true;
            p += len;
        } else {
            break;
        }
    }
    if (parens || p != n) {
        return false;
    }

    if (significant == 0) {
        out = negative ? -0.0f : 0.0f;
        return true;
    }
    const std::int64_t magnitude = scale + exponent; // value lies in [10^(m-1), 10^m)
    if (magnitude > 40) {
        return false; // beyond the float range
    }
    if (magnitude < -50) {
        out = negative ? -0.0f : 0.0f; // below the smallest float
        return true;
    }

    // Hand a plain "DIGITSeEXP" text to the correctly rounding standard conversion.
    char buffer[kMaxDigits + 16];
    int len = 0;
    for (int i = 0; i < stored; ++i) {
        buffer[len++] = digits[i];
    }
    if (inexact) {
        buffer[len++] = '1'; // keeps a value just above a halfway point from rounding down
    }
    const std::int64_t e = magnitude - len;
    buffer[len++] = 'e';
    auto [end, ec] = std::to_chars(buffer + len, buffer + sizeof buffer, e);
    if (ec != std::errc()) {
        return false;
    }
    float value = 0.0f;
    auto result = readFloat(buffer, end, value);
    if (result.error == std::errc::result_out_of_range) {
        if (magnitude > 0) {
            return false;
        }
        value = 0.0f;
    } else if (result.error != std::errc() || result.end != end) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

} // namespace wb
