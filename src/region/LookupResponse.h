#pragma once
// Reading the IP-geolocation answer by plain text search, without a JSON parser. The service
// answers a compact JSON object whose text members end in the keys countryCode, longitude and
// latitude, each written as  key":"value",  (the value in quotes, a comma after it).

#include <optional>
#include <string>
#include <string_view>

namespace wb {

struct LookupResult {
    // False when the text has no countryCode key or ends before the code's two characters; the
    // other fields are then empty and the answer counts as none.
    bool usable = false;
    std::string code; // the two characters of the code value, unchecked
    // The number texts; none when the key is missing, the text ends inside the value, or no
    // comma follows it. The caller takes such a coordinate as 0, like one that does not parse.
    std::optional<std::string> lngText, latText;
};

LookupResult readLookupResponse(std::string_view text);

// True for exactly two upper-case ASCII letters, the only form a code may take in a file path.
bool isPlainCountryCode(std::string_view code);

} // namespace wb
