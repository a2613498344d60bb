#include "platform/text/FloatText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace wb {
namespace {

std::uint32_t bitsOf(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string portableText(float v) {
    char buffer[48];
    FloatTextResult r = portable::writeShortest(buffer, buffer + sizeof buffer, v);
    EXPECT_EQ(r.error, std::errc());
    return std::string(buffer, r.end);
}

// The texts traces and logs hold: they must come out the same on every toolchain.
TEST(FloatText, WritesTheShortestRoundTripText) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {420.0f, "420"},
        {10.45f, "10.45"},
        {51.17f, "51.17"},
        {1.0f / 3.0f, "0.33333334"},
        {0.0001f, "1e-04"}, // scientific is shorter
        {0.001f, "0.001"},  // a tie goes to fixed
        {1e20f, "1e+20"},
        {123456792.0f, "123456792"}, // a whole number is written exactly
        {16777216.0f, "16777216"},
        {1.5e9f, "1.5e+09"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(portableText(c.value), c.text) << c.text;
        EXPECT_EQ(shortestText(c.value), c.text) << c.text;
    }
    EXPECT_EQ(portableText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// Where the library has its own to_chars, the portable form must agree with it everywhere;
// where it has none, the portable form is the library form and the text reads back exactly.
TEST(FloatText, PortableFormAgreesWithTheLibraryAndReadsBack) {
    std::mt19937 random(20261224);
    std::uniform_int_distribution<std::uint32_t> bits;
    auto check = [](float v) {
        if (!std::isfinite(v)) {
            return;
        }
        const std::string text = portableText(v);
        ASSERT_EQ(text, shortestText(v)) << bitsOf(v);
        float back = 0.0f;
        FloatReadResult r = readFloat(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.error, std::errc()) << text;
        ASSERT_EQ(bitsOf(back), bitsOf(v)) << text;
    };
    for (int e = -149; e <= 127; ++e) {
        const float p = std::ldexp(1.0f, e); // powers of two: the uneven rounding intervals
        check(p);
        check(std::nextafter(p, 0.0f));
        check(std::nextafter(p, INFINITY));
    }
    for (int i = 0; i < 200000; ++i) {
        check(floatOf(bits(random)));
    }
    for (int i = -100000; i <= 100000; i += 7) {
        check(static_cast<float>(i) / 100.0f); // the short decimals positions and times are
    }
}

TEST(FloatText, WriteRefusesATooSmallBuffer) {
    char buffer[4];
    EXPECT_EQ(portable::writeShortest(buffer, buffer + sizeof buffer, 0.33333334f).error,
              std::errc::value_too_large);
    EXPECT_EQ(writeShortest(buffer, buffer + sizeof buffer, 0.33333334f).error,
              std::errc::value_too_large);
}

TEST(FloatText, ReadsAsTheLibraryDoes) {
    const struct {
        const char* text;
        std::errc error;
        std::size_t used; // characters read
        float value;
    } cases[] = {
        {"13.405", std::errc(), 6, 13.405f},
        {"-2", std::errc(), 2, -2.0f},
        {"5e3", std::errc(), 3, 5000.0f},
        {"5E-1x", std::errc(), 4, 0.5f},
        {".5", std::errc(), 2, 0.5f},
        {"7.", std::errc(), 2, 7.0f},
        {"1e", std::errc(), 1, 1.0f}, // an exponent without digits is not read
        {"2e+", std::errc(), 1, 2.0f},
        {"0e999", std::errc(), 5, 0.0f},   // zero is zero at any scale
        {"1e-40", std::errc(), 5, 1e-40f}, // subnormal, still a value
        {"INF", std::errc(), 3, INFINITY},
        {"-infinity", std::errc(), 9, -INFINITY},
        {"+1", std::errc::invalid_argument, 0, 0.0f},
        {" 1", std::errc::invalid_argument, 0, 0.0f},
        {"-", std::errc::invalid_argument, 0, 0.0f},
        {".", std::errc::invalid_argument, 0, 0.0f},
        {"e5", std::errc::invalid_argument, 0, 0.0f},
        {"1e39", std::errc::result_out_of_range, 4, 0.0f},
        {"1e-50", std::errc::result_out_of_range, 5, 0.0f},
    };
    for (const auto& c : cases) {
        for (bool library : {false, true}) {
            float out = 0.0f;
            const char* end = c.text + std::strlen(c.text);
            FloatReadResult r =
                library ? readFloat(c.text, end, out) : portable::readFloat(c.text, end, out);
            EXPECT_EQ(r.error, c.error) << c.text << (library ? " (library)" : "");
            if (c.error != std::errc::invalid_argument) {
                EXPECT_EQ(static_cast<std::size_t>(r.end - c.text), c.used) << c.text;
            }
            if (c.error == std::errc()) {
                EXPECT_EQ(out, c.value) << c.text;
            }
        }
    }
    float out = 0.0f;
    const char nan[] = "nan";
    EXPECT_EQ(portable::readFloat(nan, nan + 3, out).error, std::errc());
    EXPECT_TRUE(std::isnan(out));
}

} // namespace
} // namespace wb
