#include "region/LookupResponse.h"

namespace wb {

namespace {

// The value text of `key`: from `offset` characters past the key's first occurrence up to, not
// including, the character before the first comma at or after that point (the closing quote).
// None when the key is missing, the value would start past the end, or no comma follows.
std::optional<std::string> numberText(std::string_view text, std::string_view key,
                                      std::size_t offset) {
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos || at + offset > text.size()) {
        return std::nullopt;
    }
    const std::size_t start = at + offset;
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos || comma == start) {
        return std::nullopt; // a comma right at the value's start leaves no room for its quote
    }
    return std::string(text.substr(start, comma - start - 1));
}

} // namespace

LookupResult readLookupResponse(std::string_view text) {
    LookupResult result;
    const std::size_t at = text.find("countryCode");
    // The two code characters start 14 after the key (key, quote, colon, quote).
    if (at == std::string_view::npos || at + 16 > text.size()) {
        return result;
    }
    // Where the code was read it is kept, whatever the coordinates look like: a player must not
    // lose the consent question because the service left out a position.
    result.usable = true;
    result.code.assign(text.substr(at + 14, 2));
    result.lngText = numberText(text, "longitude", 12);
    result.latText = numberText(text, "latitude", 11);
    return result;
}

bool isPlainCountryCode(std::string_view code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

} // namespace wb
