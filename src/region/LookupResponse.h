#pragma once
// Reading the IP-geolocation answer by plain text search, without a JSON parser. The service
// answers a compact JSON object whose text members end in the keys countryCode, longitude and
// latitude, each written as  key":"value",  (the value in quotes, a comma after it).

#include <string>
#include <string_view>

namespace wb {

struct LookupResult {
    // False when the text lacks one of the three keys, ends inside a value, or has no comma
    // after the longitude or latitude value; the other fields are then empty.
    bool usable = false;
    std::string code; // the two characters of the code value, unchecked
    std::string lngText, latText;
};

LookupResult readLookupResponse(std::string_view text);

// True for exactly two upper-case ASCII letters, the only form a code may take in a file path.
bool isPlainCountryCode(std::string_view code);

} // namespace wb
