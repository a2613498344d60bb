#include "platform/text/NumberParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace wb {
namespace {

// A text and the float it must give, compared within the few units in the last place that
// EXPECT_FLOAT_EQ allows.
struct Accepted {
    const char* text;
    float value;
};

TEST(NumberParsing, AcceptsThePermissiveForms) {
    const Accepted cases[] = {
        {"13.4050", 13.405f},
        {"-2", -2.0f},
        {"+2.5", 2.5f},
        {"  52.52 \t", 52.52f},
        {"\n7\r", 7.0f},
        {"5-", -5.0f},
        {"5+", 5.0f},
        {"5 -", -5.0f},
        {"(5)", -5.0f},
        {"(1.5e1)", -15.0f},
        {" (12 ) ", -12.0f},
        {"1,234.5", 1234.5f},
        {"1,,2", 12.0f},
        {"1,", 1.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"007.25", 7.25f},
        {"1e3", 1000.0f},
        {"1E+3", 1000.0f},
        {"2.5e-1", 0.25f},
        {"-1.5E2", -150.0f},
        {"\xC2\xA4"
         "3.5",
         3.5f},
        {"3.5 \xC2\xA4", 3.5f},
        {"\xC2\xA4"
         "10",
         10.0f},
        {"-\xC2\xA4"
         "10",
         -10.0f},
        {"\xC2\xA4-10", -10.0f},
        {"(\xC2\xA4"
         "10)",
         -10.0f},
        {"\xC2\xA4 10", 10.0f},
        {"10\xC2\xA4-", -10.0f},
        {"0", 0.0f},
        {"3.4028234e38", 3.4028234e38f},
        {"1e-50", 0.0f},
        {"1e-999999999999", 0.0f},
        {"0e999999", 0.0f},
        {"0.000000000000000000000000000000000000000000000000000000000001e60", 1.0f},
    };
    for (const auto& c : cases) {
        // 99 is not the value of a case, so a parse that returns true without storing its result
        // fails, even where the result is 0.
        float out = 99.0f;
        EXPECT_TRUE(parseNumber(c.text, out)) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(out, c.value) << '"' << c.text << '"';
    }
}

TEST(NumberParsing, RejectsOtherTextAndLeavesTheOutputAlone) {
    const char* cases[] = {
        "",
        " ",
        ".",
        "-",
        "()",
        "abc",
        "1.2.3",
        "1 2",
        "1e",
        "1e+",
        "e5",
        ",5",
        "5,.5,",
        "- 5",
        "+-5",
        "--5",
        "5--",
        "-5-",
        "(-5)",
        "-(5)",
        "(5",
        "5)",
        "(5-)",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): split so \xA4 ends before the 5
        "\xC2\xA4\xC2\xA4"
        "5",
        "\xC2\xA4"
        "5\xC2\xA4",
        // Only the culture-neutral sign counts; signs of particular cultures do not.
        "$10",
        "-$10",
        "($10)",
        "10$",
        "\xE2\x82\xAC"
        "5",
        "\xC2\xA3"
        "5",
        "\xC2\xA4$5",
        "\xC2",
        "5\xC2",
        "13.4\"",
        "0x10",
        "1_000",
        "NaN",
        "Infinity",
        "-Infinity",
        "1e39",
        "3.5e38",
        "-1e99999999999",
        "( 12)",
    };
    for (const char* text : cases) {
        // Compared exactly afterwards: a refusal must leave 42 in place, also for "1e39", which is
        // well formed but beyond the range of a float.
        float out = 42.0f;
        EXPECT_FALSE(parseNumber(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, 42.0f) << '"' << text << '"';
    }
    float out = 42.0f;
    // The length is given because a plain C string would end at the NUL and pass just "5".
    EXPECT_FALSE(parseNumber(std::string_view("5\0", 2), out)) << "an embedded NUL";
}

TEST(NumberParsing, RoundsLikeTheStandardConversion) {
    // Negative zero keeps its sign; long digit strings round correctly, including a value just
    // above a halfway point whose deciding digit lies past the digits kept.
    float out = 1.0f;
    ASSERT_TRUE(parseNumber("-0.0", out));
    // -0.0 compares equal to 0.0, so only the sign bit can show that the minus was kept.
    EXPECT_TRUE(std::signbit(out));
    EXPECT_EQ(out, 0.0f);

    // 1 + 2^-24 is exactly halfway between 1 and the next float: it rounds to even (1).
    ASSERT_TRUE(parseNumber("1.000000059604644775390625", out));
    EXPECT_EQ(out, 1.0f);
    // A tiny bit above halfway rounds up, even when that bit is 200 digits further on.
    std::string above = "1.000000059604644775390625" + std::string(200, '0') + "1";
    ASSERT_TRUE(parseNumber(above, out));
    // Compared exactly, since the two candidates are neighbouring floats: dropping the final 1
    // would leave a tie, which rounds to 1 instead.
    EXPECT_EQ(out, std::nextafter(1.0f, 2.0f));

    // This is 10^30 and a half. Floats of that size lie more than 10^22 apart, so the fraction
    // cannot change the result, but its point must still be placed after all 31 whole digits.
    std::string thousands = "1" + std::string(30, '0') + ".5";
    ASSERT_TRUE(parseNumber(thousands, out));
    EXPECT_FLOAT_EQ(out, 1e30f);
}

} // namespace
} // namespace wb
