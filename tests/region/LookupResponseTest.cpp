#include "region/LookupResponse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wb {
namespace {

TEST(LookupResponse, ReadsTheValuesAtTheirOffsets) {
    struct Case {
        const char* text;
        const char* code;
        std::optional<std::string> lng;
        std::optional<std::string> lat;
    };
    const Case cases[] = {
        {R"({"geo_countryCode":"DE","geo_latitude":"52.5196","geo_longitude":"13.4069","geo_x":""})",
         "DE", "13.4069", "52.5196"},
        {R"({"countryCode":"BR","longitude":"-47.9","latitude":"-15.7",})", "BR", "-47.9", "-15.7"},
        // The first occurrence of each key counts; the code is taken as it stands.
        {R"({"countryCode":"de","countryCode":"FR","longitude":"1","latitude":"2","longitude":"9",})",
         "de", "1", "2"},
        {R"({"countryCode":"D"","longitude":"x","latitude":"",})", "D\"", "x", ""},
        // A comma inside the value ends it early, and the character before the comma is taken
        // for the closing quote.
        {R"({"countryCode":"US","longitude":"12,345.5","latitude":"40",})", "US", "1", "40"},
        // The code is kept where a coordinate cannot be read: a missing key, the text ending at
        // a key, no comma after the value, or a comma right at the value's start.
        {R"({"countryCode":"DE"})", "DE", std::nullopt, std::nullopt},
        {R"({"countryCode":"DE","longitude":"10.45"})", "DE", std::nullopt, std::nullopt},
        {R"({"countryCode":"DE","longitude":"10.45",})", "DE", "10.45", std::nullopt},
        {R"({"countryCode":"DE","latitude":"52.5",})", "DE", std::nullopt, "52.5"},
        {R"({"countryCode":"DE","longitude":"13.4","latitude":"52.5"})", "DE", "13.4",
         std::nullopt},
        {R"({"countryCode":"DE","latitude":"52.5","longitude":"13.4"})", "DE", std::nullopt,
         "52.5"},
        {R"({"countryCode":"DE","latitude":"52.5","longitude)", "DE", std::nullopt, "52.5"},
        {R"({"countryCode":"DE","longitude":",","latitude":"1",})", "DE", std::nullopt, "1"},
        {R"({"countryCode":"DE)", "DE", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const LookupResult r = readLookupResponse(c.text);
        EXPECT_TRUE(r.usable) << c.text;
        EXPECT_EQ(r.code, c.code) << c.text;
        EXPECT_EQ(r.lngText, c.lng) << c.text;
        EXPECT_EQ(r.latText, c.lat) << c.text;
    }
}

TEST(LookupResponse, AnAnswerWithoutACodeIsUnusable) {
    const char* cases[] = {
        "",
        "<html>Service unavailable</html>",
        R"({"longitude":"13.4","latitude":"52.5",})", // no code key
        R"({"countryCode":"D)",                       // ends inside the code
        R"({"countryCode":")",                        // ends at the value
        R"({"countryCode")",                          // ends at the key
    };
    for (const char* text : cases) {
        const LookupResult r = readLookupResponse(text);
        EXPECT_FALSE(r.usable) << text;
        EXPECT_TRUE(r.code.empty() && !r.lngText && !r.latText) << text;
    }
}

TEST(LookupResponse, OnlyTwoUpperCaseLettersArePlainCodes) {
    for (const char* ok : {"DE", "XX", "AZ"}) {
        EXPECT_TRUE(isPlainCountryCode(ok)) << ok;
    }
    for (const char* bad : {"", "D", "de", "De", "DEU", "..", "D/", "/E", "D\"", "\xC3\x84X"}) {
        EXPECT_FALSE(isPlainCountryCode(bad)) << bad;
    }
}

} // namespace
} // namespace wb
