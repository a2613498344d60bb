#include "region/LookupResponse.h"

namespace wb {

namespace {

// The value text of `key`: from `offset` characters past the key's first occurrence up to, not
// including, the character before the first comma at or after that point (the closing quote).
// False when the key is missing, the value would start past the end, or no comma follows.
bool numberText(std::string_view text, std::string_view key, std::size_t offset, std::string& out) {
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos || at + offset > text.size()) {
        return false;
    }
    const std::size_t start = at + offset;
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos || comma == start) {
        return false; // a comma right at the value's start leaves no room for its closing quote
    }
    out.assign(text.substr(start, comma - start - 1));
    return true;
}

} // namespace

LookupResult readLookupResponse(std::string_view text) {
    LookupResult result;
    const std::size_t at = text.find("countryCode");
    // The two code characters start 14 after the key (key, quote, colon, quote).
    if (at == std::string_view::npos || at + 16 > text.size()) {
        return result;
    }
    std::string lng, lat;
    if (!numberText(text, "longitude", 12, lng) || !numberText(text, "latitude", 11, lat)) {
        return result;
    }
    result.usable = true;
    result.code.assign(text.substr(at + 14, 2));
    result.lngText = std::move(lng);
    result.latText = std::move(lat);
    return result;
}

bool isPlainCountryCode(std::string_view code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

} // namespace wb
