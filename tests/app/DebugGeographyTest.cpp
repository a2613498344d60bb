// The debug geography's answer reads back, through the detection's own reader and number
// parser, as exactly the table's row for every code; the options choose it as documented.
#include "app/DebugGeography.h"
#include "app/GameOptions.h"
#include "platform/text/NumberParsing.h"
#include "region/CountryData.h"
#include "region/LookupResponse.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace wb {
namespace {

// The position travels as text and comes back through the parser, and EXPECT_EQ compares floats
// exactly, so the text must carry enough digits to restore the very same float.
TEST(DebugGeography, EveryRowAnswersWithItsCodeAndTheTablesExactPosition) {
    const CountryData table;
    for (const CountryInfo& row : table.countryInfo) {
        SCOPED_TRACE(row.countryCode);
        const LookupResult r = readLookupResponse(DebugGeography::answerFor(row.countryCode));
        ASSERT_TRUE(r.usable);
        EXPECT_EQ(r.code, row.countryCode);
        // Starting from 99 rather than 0 keeps a parse that succeeds without writing from matching
        // a row that lies at 0.
        float lng = 99.0f, lat = 99.0f;
        ASSERT_TRUE(r.lngText && parseNumber(*r.lngText, lng));
        ASSERT_TRUE(r.latText && parseNumber(*r.latText, lat));
        EXPECT_EQ(lng, row.lng);
        EXPECT_EQ(lat, row.lat);
    }
    // A code without a row is still echoed back, with the text "0" for both coordinates.
    const LookupResult unknown = readLookupResponse(DebugGeography::answerFor("QQ"));
    EXPECT_EQ(unknown.code, "QQ");
    EXPECT_EQ(unknown.lngText, "0");
    EXPECT_EQ(unknown.latText, "0");
}

TEST(DebugGeography, AnswersTheLookupPathOverLoopbackHttp) {
    DebugGeography geo("DE");
    ASSERT_TRUE(geo.listening());
    // The port is left open, so the client below takes it from the URL.
    EXPECT_TRUE(geo.lookupUrl().starts_with("http://127.0.0.1:"));
    httplib::Client client(geo.lookupUrl());
    auto res = client.Get("/json.gp");
    // The result is false when no HTTP response came at all, so it is checked before it is
    // dereferenced; a 404 still counts as a response.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, DebugGeography::answerFor("DE"));
    auto other = client.Get("/elsewhere");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
}

// An address on the command line clears the config's country ("FR" becomes ""), while a country
// there leaves the config's address in place. Given both at one level, parsing keeps both.
TEST(DebugGeography, CommandLineBeatsConfigAndTheCountryBeatsTheAddressAtOneLevel) {
    namespace fs = std::filesystem;
    const fs::path config =
        fs::temp_directory_path() / ("wb-geo-config-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first parse.
    std::ofstream(config) << R"({"ipLookupUrl": "http://config.example", "debugGeography": "FR"})";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* geography;
        const char* url; // nullptr: the built-in address
    };
    const Case cases[] = {
        {"config alone", {"--config", config.string()}, "FR", "http://config.example"},
        {"address on the command line",
         {"--config", config.string(), "--ip-lookup-url", "http://cli"},
         "",
         "http://cli"},
        {"country on the command line",
         {"--config", config.string(), "--debug-geography", "DE"},
         "DE",
         "http://config.example"},
        {"both on the command line",
         {"--ip-lookup-url", "http://cli", "--debug-geography", "DE"},
         "DE",
         "http://cli"},
        {"neither", {}, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const char*> argv = {"wildbeast"};
        // By reference, because argv keeps pointers into these strings until the parse is done; a
        // copy would leave them dangling.
        for (const auto& a : c.args) {
            argv.push_back(a.c_str());
        }
        GameOptions o;
        std::string error;
        ASSERT_TRUE(parseGameOptions(static_cast<int>(argv.size()), argv.data(), o, error))
            << error;
        EXPECT_EQ(o.debugGeography, c.geography);
        EXPECT_EQ(o.settings.ipLookupUrl, c.url ? c.url : GameSettings().ipLookupUrl);
    }
    fs::remove(config);
}

} // namespace
} // namespace wb
