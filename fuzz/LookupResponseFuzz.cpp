// Feeds arbitrary bytes to the geolocation answer reader and to the number parser, as a hostile
// or broken service could. Besides the sanitizers it checks what the callers rely on: a usable
// answer has a two-character code and number texts taken from inside the input; a parsed number
// is finite; and for plain decimal texts the parser agrees with the C library's conversion.

#include "platform/text/NumberParsing.h"
#include "region/LookupResponse.h"

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// -?D+(.D*)?([eE]-?D+)?  with at most a few exponent digits, so strtof sees the same value.
bool plainDecimal(std::string_view s) {
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
        }
        return i - start;
    };
    if (i < s.size() && s[i] == '-') {
        ++i;
    }
    if (digits() == 0) {
        return false;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        digits();
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && s[i] == '-') {
            ++i;
        }
        std::size_t n = digits();
        if (n == 0 || n > 4) {
            return false;
        }
    }
    return i == s.size();
}

void checkNumber(std::string_view text) {
    float value = 1.5f;
    const bool ok = wb::parseNumber(text, value);
    if (ok && !std::isfinite(value)) {
        std::abort();
    }
    if (!ok && value != 1.5f) {
        std::abort(); // a failed parse must leave the output alone
    }
    if (plainDecimal(text) && text.size() < 200) {
        std::string copy(text);
        char* end = nullptr;
        const float expected = std::strtof(copy.c_str(), &end);
        if (std::isfinite(expected)) {
            if (!ok || value != expected) {
                std::abort();
            }
        } else if (ok) {
            std::abort(); // an overflow must fail, not become infinity
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const wb::LookupResult result = wb::readLookupResponse(text);
    if (result.usable) {
        if (result.code.size() != 2 || text.find(result.code) == std::string_view::npos) {
            std::abort();
        }
        for (const auto& number : {result.lngText, result.latText}) {
            if (number) {
                if (number->size() > size) {
                    std::abort();
                }
                checkNumber(*number);
            }
        }
        (void)wb::isPlainCountryCode(result.code);
    } else if (!result.code.empty() || result.lngText || result.latText) {
        std::abort();
    }

    checkNumber(text);
    return 0;
}
