/*
 * Checks the country table and its lookups against values written out here, so a changed, moved or
 * lost row fails by code or index. The table is 250 rows in ascending code order followed by the
 * "XX" row, and an index into it doubles as the country's ID. The tests go from the shape of the
 * whole table, through names, continents, positions and language tags, to the lookups by code and
 * by ID. Codes without a row give -1 as ID, and both such codes and IDs outside the table read as
 * "Unknown". The two text helpers define what counts as a well-formed code and language tag.
 */
#include "region/CountryData.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wb {
namespace {

// The length is tested first, so the two index reads stay inside the text. The casts are needed
// because std::isupper is undefined for negative values, which a plain char can hold. "GB" passes;
// "gb", "GBR" and "" do not.
bool isCode(std::string_view text) {
    return text.size() == 2 && std::isupper(static_cast<unsigned char>(text[0])) &&
           std::isupper(static_cast<unsigned char>(text[1]));
}

// "", or two to three lower-case letters, optionally "-" and a country code.
bool isLanguageTag(std::string_view tag) {
    // An empty tag is accepted because rows such as "AQ" hold one empty string as their only
    // language.
    if (tag.empty()) {
        return true;
    }
    // Without a dash, find() gives npos and substr(0, npos) takes the whole tag: "haw" stays
    // "haw", while "en-GB" gives "en".
    const auto dash = tag.find('-');
    const std::string_view language = tag.substr(0, dash);
    // Also turns down a tag that starts with a dash, since its language part has length 0.
    if (language.size() < 2 || language.size() > 3) {
        return false;
    }
    for (char c : language) {
        if (!std::islower(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    // What follows the dash must be exactly one upper-case code. "sv-AX" passes, "en-" fails on an
    // empty rest, and a second dash fails on the length.
    return dash == std::string_view::npos || isCode(tag.substr(dash + 1));
}

// Google Test builds a new fixture for each test, so each one reads a freshly constructed table.
class CountryDataTest : public ::testing::Test {
protected:
    CountryData data;
};

TEST_F(CountryDataTest, CodesAscendStrictlyWithUnknownRowLast) {
    // An ASSERT rather than an EXPECT, because the loops below index by the constants and must not
    // run on a table of another size. The 251 rows are 250 countries and the unknown row.
    ASSERT_EQ(data.countryInfo.size(), 251u);
    // Runs over the unknown row as well, since "XX" has the form of a code.
    for (int i = 0; i < CountryData::kCountryCount; ++i) {
        EXPECT_TRUE(isCode(data.countryInfo[i].countryCode)) << "row " << i;
    }
    // Strict order over 0..249 also rules out repeats among them.
    for (int i = 1; i < CountryData::kUnknownIndex; ++i) {
        // The loop stops before the unknown row, which breaks the order on purpose: "XX" sorts
        // before "ZW", the code in front of it.
        EXPECT_LT(data.countryInfo[i - 1].countryCode, data.countryInfo[i].countryCode)
            << "rows " << i - 1 << " and " << i;
    }
    EXPECT_EQ(data.countryInfo[CountryData::kUnknownIndex].countryCode, "XX");
    // The order check leaves out the last row, so a set over all rows is used to show that "XX"
    // does not also appear among the first 250.
    std::set<std::string> codes;
    for (const CountryInfo& row : data.countryInfo) {
        codes.insert(row.countryCode);
    }
    EXPECT_EQ(codes.size(), 251u);
}

// Every row, in table order, with its name and continent exactly as listed for the game.
TEST_F(CountryDataTest, EveryRowHasItsListedCodeNameAndContinentInTableOrder) {
    struct Row {
        const char* code;
        const char* name;
        const char* continent;
    };
    // clang-format off
    const Row rows[] = {
        {"AD", "Andorra", "Europe"},
        {"AE", "United Arab Emirates", "Asia"},
        {"AF", "Afghanistan", "Asia"},
        {"AG", "Antigua and Barbuda", "North America"},
        {"AI", "Anguilla", "North America"},
        {"AL", "Albania", "Europe"},
        {"AM", "Armenia", "Asia"},
        {"AN", "Netherlands Antilles", "North America"},
        {"AO", "Angola", "Africa"},
        {"AQ", "Antarctica", "Antarctica"},
        {"AR", "Argentina", "South America"},
        {"AS", "American Samoa", "Oceania"},
        {"AT", "Austria", "Europe"},
        {"AU", "Australia", "Oceania"},
        {"AW", "Aruba", "North America"},
        {"AX", "Åland", "Europe"},
        {"AZ", "Azerbaijan", "Asia"},
        {"BA", "Bosnia and Herzegovina", "Europe"},
        {"BB", "Barbados", "North America"},
        {"BD", "Bangladesh", "Asia"},
        {"BE", "Belgium", "Europe"},
        {"BF", "Burkina Faso", "Africa"},
        {"BG", "Bulgaria", "Europe"},
        {"BH", "Bahrain", "Asia"},
        {"BI", "Burundi", "Africa"},
        {"BJ", "Benin", "Africa"},
        {"BM", "Bermuda", "North America"},
        {"BN", "Brunei", "Asia"},
        {"BO", "Bolivia", "South America"},
        {"BQ", "Bonaire", "North America"},
        {"BR", "Brazil", "South America"},
        {"BS", "Bahamas", "North America"},
        {"BT", "Bhutan", "Asia"},
        {"BV", "Bouvet Island", "Antarctica"},
        {"BW", "Botswana", "Africa"},
        {"BY", "Belarus", "Europe"},
        {"BZ", "Belize", "North America"},
        {"CA", "Canada", "North America"},
        {"CC", "Cocos [Keeling] Islands", "Asia"},
        {"CD", "Congo", "Africa"},
        {"CF", "Central African Republic", "Africa"},
        {"CG", "Republic of the Congo", "Africa"},
        {"CH", "Switzerland", "Europe"},
        {"CI", "Ivory Coast", "Africa"},
        {"CK", "Cook Islands", "Oceania"},
        {"CL", "Chile", "South America"},
        {"CM", "Cameroon", "Africa"},
        {"CN", "China", "Asia"},
        {"CO", "Colombia", "South America"},
        {"CR", "Costa Rica", "North America"},
        {"CU", "Cuba", "North America"},
        {"CV", "Cape Verde", "Africa"},
        {"CW", "Curacao", "North America"},
        {"CX", "Christmas Island", "Asia"},
        {"CY", "Cyprus", "Europe"},
        {"CZ", "Czechia", "Europe"},
        {"DE", "Germany", "Europe"},
        {"DJ", "Djibouti", "Africa"},
        {"DK", "Denmark", "Europe"},
        {"DM", "Dominica", "North America"},
        {"DO", "Dominican Republic", "North America"},
        {"DZ", "Algeria", "Africa"},
        {"EC", "Ecuador", "South America"},
        {"EE", "Estonia", "Europe"},
        {"EG", "Egypt", "Africa"},
        {"EH", "Western Sahara", "Africa"},
        {"ER", "Eritrea", "Africa"},
        {"ES", "Spain", "Europe"},
        {"ET", "Ethiopia", "Africa"},
        {"FI", "Finland", "Europe"},
        {"FJ", "Fiji", "Oceania"},
        {"FK", "Falkland Islands", "South America"},
        {"FM", "Micronesia", "Oceania"},
        {"FO", "Faroe Islands", "Europe"},
        {"FR", "France", "Europe"},
        {"GA", "Gabon", "Africa"},
        {"GB", "United Kingdom", "Europe"},
        {"GD", "Grenada", "North America"},
        {"GE", "Georgia", "Asia"},
        {"GF", "French Guiana", "South America"},
        {"GG", "Guernsey", "Europe"},
        {"GH", "Ghana", "Africa"},
        {"GI", "Gibraltar", "Europe"},
        {"GL", "Greenland", "North America"},
        {"GM", "Gambia", "Africa"},
        {"GN", "Guinea", "Africa"},
        {"GP", "Guadeloupe", "North America"},
        {"GQ", "Equatorial Guinea", "Africa"},
        {"GR", "Greece", "Europe"},
        {"GS", "South Georgia and the South Sandwich Islands", "Antarctica"},
        {"GT", "Guatemala", "North America"},
        {"GU", "Guam", "Oceania"},
        {"GW", "Guinea-Bissau", "Africa"},
        {"GY", "Guyana", "South America"},
        {"HK", "Hong Kong", "Asia"},
        {"HM", "Heard Island and McDonald Islands", "Antarctica"},
        {"HN", "Honduras", "North America"},
        {"HR", "Croatia", "Europe"},
        {"HT", "Haiti", "North America"},
        {"HU", "Hungary", "Europe"},
        {"ID", "Indonesia", "Asia"},
        {"IE", "Ireland", "Europe"},
        {"IL", "Israel", "Asia"},
        {"IM", "Isle of Man", "Europe"},
        {"IN", "India", "Asia"},
        {"IO", "British Indian Ocean Territory", "Asia"},
        {"IQ", "Iraq", "Asia"},
        {"IR", "Iran", "Asia"},
        {"IS", "Iceland", "Europe"},
        {"IT", "Italy", "Europe"},
        {"JE", "Jersey", "Europe"},
        {"JM", "Jamaica", "North America"},
        {"JO", "Jordan", "Asia"},
        {"JP", "Japan", "Asia"},
        {"KE", "Kenya", "Africa"},
        {"KG", "Kyrgyzstan", "Asia"},
        {"KH", "Cambodia", "Asia"},
        {"KI", "Kiribati", "Oceania"},
        {"KM", "Comoros", "Africa"},
        {"KN", "Saint Kitts and Nevis", "North America"},
        {"KP", "North Korea", "Asia"},
        {"KR", "South Korea", "Asia"},
        {"KW", "Kuwait", "Asia"},
        {"KY", "Cayman Islands", "North America"},
        {"KZ", "Kazakhstan", "Asia"},
        {"LA", "Laos", "Asia"},
        {"LB", "Lebanon", "Asia"},
        {"LC", "Saint Lucia", "North America"},
        {"LI", "Liechtenstein", "Europe"},
        {"LK", "Sri Lanka", "Asia"},
        {"LR", "Liberia", "Africa"},
        {"LS", "Lesotho", "Africa"},
        {"LT", "Lithuania", "Europe"},
        {"LU", "Luxembourg", "Europe"},
        {"LV", "Latvia", "Europe"},
        {"LY", "Libya", "Africa"},
        {"MA", "Morocco", "Africa"},
        {"MC", "Monaco", "Europe"},
        {"MD", "Moldova", "Europe"},
        {"ME", "Montenegro", "Europe"},
        {"MF", "Saint Martin", "North America"},
        {"MG", "Madagascar", "Africa"},
        {"MH", "Marshall Islands", "Oceania"},
        {"MK", "Macedonia", "Europe"},
        {"ML", "Mali", "Africa"},
        {"MM", "Myanmar [Burma]", "Asia"},
        {"MN", "Mongolia", "Asia"},
        {"MO", "Macao", "Asia"},
        {"MP", "Northern Mariana Islands", "Oceania"},
        {"MQ", "Martinique", "North America"},
        {"MR", "Mauritania", "Africa"},
        {"MS", "Montserrat", "North America"},
        {"MT", "Malta", "Europe"},
        {"MU", "Mauritius", "Africa"},
        {"MV", "Maldives", "Asia"},
        {"MW", "Malawi", "Africa"},
        {"MX", "Mexico", "North America"},
        {"MY", "Malaysia", "Asia"},
        {"MZ", "Mozambique", "Africa"},
        {"NA", "Namibia", "Africa"},
        {"NC", "New Caledonia", "Oceania"},
        {"NE", "Niger", "Africa"},
        {"NF", "Norfolk Island", "Oceania"},
        {"NG", "Nigeria", "Africa"},
        {"NI", "Nicaragua", "North America"},
        {"NL", "Netherlands", "Europe"},
        {"NO", "Norway", "Europe"},
        {"NP", "Nepal", "Asia"},
        {"NR", "Nauru", "Oceania"},
        {"NU", "Niue", "Oceania"},
        {"NZ", "New Zealand", "Oceania"},
        {"OM", "Oman", "Asia"},
        {"PA", "Panama", "North America"},
        {"PE", "Peru", "South America"},
        {"PF", "French Polynesia", "Oceania"},
        {"PG", "Papua New Guinea", "Oceania"},
        {"PH", "Philippines", "Asia"},
        {"PK", "Pakistan", "Asia"},
        {"PL", "Poland", "Europe"},
        {"PM", "Saint Pierre and Miquelon", "North America"},
        {"PN", "Pitcairn Islands", "Oceania"},
        {"PR", "Puerto Rico", "North America"},
        {"PS", "Palestine", "Asia"},
        {"PT", "Portugal", "Europe"},
        {"PW", "Palau", "Oceania"},
        {"PY", "Paraguay", "South America"},
        {"QA", "Qatar", "Asia"},
        {"RE", "Réunion", "Africa"},
        {"RO", "Romania", "Europe"},
        {"RS", "Serbia", "Europe"},
        {"RU", "Russia", "Europe"},
        {"RW", "Rwanda", "Africa"},
        {"SA", "Saudi Arabia", "Asia"},
        {"SB", "Solomon Islands", "Oceania"},
        {"SC", "Seychelles", "Africa"},
        {"SD", "Sudan", "Africa"},
        {"SE", "Sweden", "Europe"},
        {"SG", "Singapore", "Asia"},
        {"SH", "Saint Helena", "Africa"},
        {"SI", "Slovenia", "Europe"},
        {"SJ", "Svalbard and Jan Mayen", "Europe"},
        {"SK", "Slovakia", "Europe"},
        {"SL", "Sierra Leone", "Africa"},
        {"SM", "San Marino", "Europe"},
        {"SN", "Senegal", "Africa"},
        {"SO", "Somalia", "Africa"},
        {"SR", "Suriname", "South America"},
        {"SS", "South Sudan", "Africa"},
        {"ST", "São Tomé and Príncipe", "Africa"},
        {"SV", "El Salvador", "North America"},
        {"SX", "Sint Maarten", "North America"},
        {"SY", "Syria", "Asia"},
        {"SZ", "Swaziland", "Africa"},
        {"TC", "Turks and Caicos Islands", "North America"},
        {"TD", "Chad", "Africa"},
        {"TF", "French Southern Territories", "Antarctica"},
        {"TG", "Togo", "Africa"},
        {"TH", "Thailand", "Asia"},
        {"TJ", "Tajikistan", "Asia"},
        {"TK", "Tokelau", "Oceania"},
        {"TL", "East Timor", "Oceania"},
        {"TM", "Turkmenistan", "Asia"},
        {"TN", "Tunisia", "Africa"},
        {"TO", "Tonga", "Oceania"},
        {"TR", "Turkey", "Asia"},
        {"TT", "Trinidad and Tobago", "North America"},
        {"TV", "Tuvalu", "Oceania"},
        {"TW", "Taiwan", "Asia"},
        {"TZ", "Tanzania", "Africa"},
        {"UA", "Ukraine", "Europe"},
        {"UG", "Uganda", "Africa"},
        {"UM", "U.S. Minor Outlying Islands", "Oceania"},
        {"US", "United States", "North America"},
        {"UY", "Uruguay", "South America"},
        {"UZ", "Uzbekistan", "Asia"},
        {"VA", "Vatican City", "Europe"},
        {"VC", "Saint Vincent and the Grenadines", "North America"},
        {"VE", "Venezuela", "South America"},
        {"VG", "British Virgin Islands", "North America"},
        {"VI", "U.S. Virgin Islands", "North America"},
        {"VN", "Vietnam", "Asia"},
        {"VU", "Vanuatu", "Oceania"},
        {"WF", "Wallis and Futuna", "Oceania"},
        {"WS", "Samoa", "Oceania"},
        {"XK", "Kosovo", "Europe"},
        {"YE", "Yemen", "Asia"},
        {"YT", "Mayotte", "Africa"},
        {"ZA", "South Africa", "Africa"},
        {"ZM", "Zambia", "Africa"},
        {"ZW", "Zimbabwe", "Africa"},
        {"XX", "Unknown", "Unknown"},
    };
    // clang-format on
    static_assert(std::size(rows) == CountryData::kCountryCount);
    // The static_assert above ties the length of the expected list to the same constant, so
    // rows[i] stays in range and no table row goes unchecked. The trace names the expected code in
    // the failures that carry no row number.
    for (int i = 0; i < CountryData::kCountryCount; ++i) {
        SCOPED_TRACE(rows[i].code);
        EXPECT_EQ(data.countryInfo[i].countryCode, rows[i].code) << "row " << i;
        EXPECT_EQ(data.countryInfo[i].countryName, rows[i].name);
        EXPECT_EQ(data.countryInfo[i].continentName, rows[i].continent);
        // Looks the code up again and expects the index it was read from, which ties the lookup to
        // the table order for every row, up to "XX" at 250.
        EXPECT_EQ(data.GetCountryID(rows[i].code), i);
    }
}

// The counts add up to the size of the table: 58 + 5 + 52 + 53 + 41 + 27 + 14 + 1 = 251. Moving a
// row to another continent changes two of them, and both must be updated here.
TEST_F(CountryDataTest, ContinentsHaveTheirRowCounts) {
    std::map<std::string, int> counts;
    for (const CountryInfo& row : data.countryInfo) {
        // A continent seen for the first time starts at 0. A misspelled name therefore becomes a
        // key of its own, and the map comparison fails even if the total is right.
        ++counts[row.continentName];
    }
    const std::map<std::string, int> expected = {
        {"Africa", 58},        {"Antarctica", 5}, {"Asia", 52},          {"Europe", 53},
        {"North America", 41}, {"Oceania", 27},   {"South America", 14}, {"Unknown", 1},
    };
    EXPECT_EQ(counts, expected);
}

// Compares complete rows, including position and languages, for a selection: both ends of the
// table, the unknown row, and rows with unusual names, positions or language lists.
TEST_F(CountryDataTest, TellingRowsHoldExactValues) {
    struct Row {
        int index;
        const char* code;
        const char* name;
        const char* continent;
        // Longitude comes before latitude, in the same order as the CountryInfo constructor takes
        // them.
        float lng;
        float lat;
        std::vector<std::string> languages;
    };
    // Some lists look odd but are expected exactly so: "IL" ends with an empty tag, "RU" holds
    // "tut" twice, and "IN" has 26 tags, the most that the language test below allows. Tidying the
    // table's data would fail here.
    const std::vector<Row> rows = {
        {0, "AD", "Andorra", "Europe", 1.6f, 42.5f, {"ca"}},
        {1, "AE", "United Arab Emirates", "Asia", 54.0f, 24.0f, {"ar-AE", "fa", "en", "hi", "ur"}},
        {9, "AQ", "Antarctica", "Antarctica", 0.0f, -90.0f, {""}},
        {15, "AX", "\xC3\x85land", "Europe", 0.0f, 0.0f, {"sv-AX"}},
        {33, "BV", "Bouvet Island", "Antarctica", 3.4f, -54.4333f, {""}},
        {76, "GB", "United Kingdom", "Europe", -2.0f, 54.0f, {"en-GB", "cy-GB", "gd"}},
        {102, "IL", "Israel", "Asia", 34.75f, 31.5f, {"he", "ar-IL", "en-IL", ""}},
        {104, "IN", "India", "Asia", 77.0f, 20.0f, {"en-IN", "hi", "bn", "te",  "mr",  "ta",  "ur",
                                                    "gu",    "kn", "ml", "or",  "pa",  "as",  "bh",
                                                    "sat",   "ks", "ne", "sd",  "kok", "doi", "mni",
                                                    "sit",   "sa", "fr", "lus", "inc"}},
        {190, "RU", "Russia", "Europe", 100.0f, 60.0f, {"ru",  "tt",  "xal", "cau", "ady", "kv",
                                                        "ce",  "tyv", "cv",  "udm", "tut", "mns",
                                                        "bua", "myv", "mdf", "chm", "ba",  "inh",
                                                        "tut", "kbd", "krc", "ava", "sah", "nog"}},
        {224, "TR", "Turkey", "Asia", 35.0f, 39.0f, {"tr-TR", "ku", "diq", "az", "av"}},
        {232,
         "US",
         "United States",
         "North America",
         -97.0f,
         38.0f,
         {"en-US", "es-US", "haw", "fr"}},
        {244, "XK", "Kosovo", "Europe", 0.0f, 0.0f, {"sq", "sr"}},
        {249, "ZW", "Zimbabwe", "Africa", 30.0f, -20.0f, {"en-ZW", "sn", "nr", "nd"}},
        {250, "XX", "Unknown", "Unknown", 0.0f, 0.0f, {"en"}},
    };
    for (const Row& expected : rows) {
        SCOPED_TRACE(expected.code);
        // Read by fixed index, so inserting or removing a row shifts those after it and the
        // indices above must move along.
        const CountryInfo& row = data.countryInfo[expected.index];
        EXPECT_EQ(row.countryCode, expected.code);
        EXPECT_EQ(row.countryName, expected.name);
        EXPECT_EQ(row.continentName, expected.continent);
        // EXPECT_EQ compares floats without tolerance, so the table must hold the very value that
        // the literal gives, for example -54.4333f for "BV".
        EXPECT_EQ(row.lng, expected.lng);
        EXPECT_EQ(row.lat, expected.lat);
        // Vector equality covers order, repeats and empty entries, so sorting a list or removing
        // its duplicates counts as a change.
        EXPECT_EQ(row.languages, expected.languages);
    }
}

// Rows taken from the dataset: a swapped or lost coordinate shows up here.
TEST_F(CountryDataTest, PositionsAreOnTheGlobeAndZeroOnlyForTheFiveUnplacedRows) {
    // For these rows 0, 0 means that no position is given. A row that gets real coordinates has to
    // leave this set.
    const std::set<std::string> unplaced = {"AX", "BQ", "CW", "XK", "XX"};
    for (const CountryInfo& row : data.countryInfo) {
        SCOPED_TRACE(row.countryCode);
        // The limits belong to the range: "AQ" has latitude -90 and must pass.
        EXPECT_GE(row.lng, -180.0f);
        EXPECT_LE(row.lng, 180.0f);
        EXPECT_GE(row.lat, -90.0f);
        EXPECT_LE(row.lat, 90.0f);
        // Both coordinates have to be zero. "AQ" has longitude 0 but latitude -90, so it counts as
        // placed.
        const bool atOrigin = row.lng == 0.0f && row.lat == 0.0f;
        // Works in both directions: a listed row must be at the origin, and a row outside the list
        // must not be.
        EXPECT_EQ(atOrigin, unplaced.count(row.countryCode) == 1);
    }
    struct Position {
        const char* code;
        float lng;
        float lat;
    };
    // The range check cannot notice a swap here, because -61.8 and 17.05 are valid as either
    // coordinate, so the exact values are compared. Only the first element names its type; that is
    // enough for the compiler to deduce the list.
    for (const Position& expected : {Position{"AG", -61.8f, 17.05f}, {"AI", -63.1667f, 18.25f}}) {
        SCOPED_TRACE(expected.code);
        // The result of the lookup is used as an index without a test for -1, so a code added to
        // this list must have a row in the table.
        const CountryInfo& row = data.countryInfo[data.GetCountryID(expected.code)];
        EXPECT_EQ(row.lng, expected.lng);
        EXPECT_EQ(row.lat, expected.lat);
    }
}

TEST_F(CountryDataTest, LanguageListsAreNonEmptyAndWellFormed) {
    for (const CountryInfo& row : data.countryInfo) {
        SCOPED_TRACE(row.countryCode);
        // Counts entries, not usable tags: a list holding just an empty string has size 1 and
        // passes.
        EXPECT_GE(row.languages.size(), 1u);
        EXPECT_LE(row.languages.size(), 26u);
        for (const std::string& tag : row.languages) {
            // The quotes make an empty tag or a stray space visible in the failure message.
            EXPECT_TRUE(isLanguageTag(tag)) << '"' << tag << '"';
        }
    }
}

TEST_F(CountryDataTest, GetCountryIDMatchesExactlyOrGivesMinusOne) {
    struct Case {
        const char* code;
        int id;
    };
    // The misses each rule out one kind of leniency: "gb" ignoring case, " GB" trimming spaces,
    // "GBR" matching a prefix. "UK" shows that the lookup knows no alias for "GB", and "ZZ" lies
    // behind the last code in the order, "ZW".
    for (const Case& c : {Case{"AD", 0},
                          {"ZW", 249},
                          {"XX", 250},
                          {"GB", 76},
                          {"gb", -1},
                          {" GB", -1},
                          {"UK", -1},
                          {"", -1},
                          {"GBR", -1},
                          {"ZZ", -1}}) {
        EXPECT_EQ(data.GetCountryID(c.code), c.id) << '"' << c.code << '"';
    }
}

// The lookups by code never need a separate test for a missing row: a code without one gives
// "Unknown" for both texts, just as "XX" does from its own row.
TEST_F(CountryDataTest, NamesAndContinentsByCode) {
    struct Case {
        const char* code;
        const char* name;
        const char* continent;
    };
    // "CD" and "CG" stand side by side because their names are easily swapped: plain "Congo"
    // belongs to "CD". In the escaped names, the letter after each escape is no hex digit, so the
    // escape ends where it should; a name going on with a to f would need the literal split.
    const std::vector<Case> cases = {
        {"CD", "Congo", "Africa"},
        {"CG", "Republic of the Congo", "Africa"},
        {"RU", "Russia", "Europe"},
        {"TR", "Turkey", "Asia"},
        {"CY", "Cyprus", "Europe"},
        {"GS", "South Georgia and the South Sandwich Islands", "Antarctica"},
        // Precomposed UTF-8 letters, brackets and the plain "Curacao" are stored as written.
        {"AX", "\xC3\x85land", "Europe"},
        {"RE", "R\xC3\xA9union", "Africa"},
        {"ST", "S\xC3\xA3o Tom\xC3\xA9 and Pr\xC3\xADncipe", "Africa"},
        {"CC", "Cocos [Keeling] Islands", "Asia"},
        {"MM", "Myanmar [Burma]", "Asia"},
        {"CW", "Curacao", "North America"},
        {"AN", "Netherlands Antilles", "North America"},
        // The unknown row and codes outside the table read the same.
        {"XX", "Unknown", "Unknown"},
        {"ZZ", "Unknown", "Unknown"},
        {"uk", "Unknown", "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(data.GetCountryName(c.code), c.name);
        EXPECT_EQ(data.GetContinentName(c.code), c.continent);
    }
}

// The same two methods, called with an int and so by table index instead of by code.
TEST_F(CountryDataTest, NamesAndContinentsByIndex) {
    struct Case {
        int id;
        const char* name;
        const char* continent;
    };
    // Both edges are tried from inside and outside: 0 and -1, 250 and 251. At 250 the text comes
    // from a real row, beyond it from the fallback. Because -1 is accepted, a failed
    // GetCountryID() result can be passed straight on.
    for (const Case& c : {Case{0, "Andorra", "Europe"},
                          {249, "Zimbabwe", "Africa"},
                          {250, "Unknown", "Unknown"},
                          {-1, "Unknown", "Unknown"},
                          {251, "Unknown", "Unknown"},
                          {-1000, "Unknown", "Unknown"}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(data.GetCountryName(c.id), c.name);
        EXPECT_EQ(data.GetContinentName(c.id), c.continent);
    }
}

// A CountryInfo can be built without its later parts, and those must then have defined values
// instead of leftovers from memory.
TEST(CountryInfoTest, ShorterFormsLeavePositionAndLanguagesEmpty) {
    const CountryInfo named("DE", "Germany", "Europe");
    EXPECT_EQ(named.countryCode, "DE");
    EXPECT_EQ(named.countryName, "Germany");
    EXPECT_EQ(named.continentName, "Europe");
    // Zero is also what the unplaced rows of the table hold, so a position of 0, 0 alone does not
    // tell whether one was given.
    EXPECT_EQ(named.lng, 0.0f);
    EXPECT_EQ(named.lat, 0.0f);
    EXPECT_TRUE(named.languages.empty());

    // The values differ from each other, so a constructor that mixed up longitude and latitude
    // would fail here.
    const CountryInfo placed("DE", "Germany", "Europe", 9.0f, 51.0f);
    EXPECT_EQ(placed.lng, 9.0f);
    EXPECT_EQ(placed.lat, 51.0f);
    // A position alone adds no default language; the list stays empty, unlike in the table, where
    // each row has at least one entry.
    EXPECT_TRUE(placed.languages.empty());
}

} // namespace
} // namespace wb
