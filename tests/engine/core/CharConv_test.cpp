/*
 * Checks the engine's fallback number conversion against std::to_chars and std::from_chars, value
 * by value. Writing is compared as whole text over hand-picked edge values, random bit patterns
 * and everyday numbers, in three formats. Reading is compared by error code, by where parsing
 * stopped and by the value left behind. A last test leaves the standard library out and checks
 * that a float survives being written and read back by the fallback alone.
 */
#include "engine/core/CharConv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// The fallback must write and read exactly what the standard library does
// where the standard library has the floating-point overloads.
#if defined(__cpp_lib_to_chars)
namespace {

// Gives the expected text. A negative format calls the overload that takes no format, which picks
// the shortest text that reads back to the same value; other numbers are cast to
// std::chars_format.
template <typename T>
std::string StdText(T value, int format) {
    // Fixed notation is the long case: the largest double has 309 digits before the point, and the
    // tiniest need over 320 characters of leading zeros and digits, so 512 leaves room.
    char buffer[512];
    const auto result =
        format < 0 ? std::to_chars(buffer, buffer + sizeof buffer, value)
                   : std::to_chars(buffer, buffer + sizeof buffer, value, static_cast<std::chars_format>(format));
    // to_chars writes no terminating zero, so the string has to be cut at result.ptr. A failure
    // turns into a marker text, which makes it show up as an ordinary mismatch.
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : "<error>";
}

// Here a negative format becomes general, so the fallback's general output is held against the
// standard overload without a format, not against the standard's own general format.
template <typename T>
std::string FallbackText(T value, int format) {
    char buffer[512];
    const auto result = Engine::CharConvFallback::ToChars(
        buffer, buffer + sizeof buffer, value,
        format < 0 ? std::chars_format::general : static_cast<std::chars_format>(format));
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : "<error>";
}

// The -1 stands for no format given; both text helpers test for it with format < 0.
const int Formats[] = {-1, static_cast<int>(std::chars_format::fixed), static_cast<int>(std::chars_format::scientific)};

template <typename T>
void ExpectSameText(T value) {
    for (int format : Formats) {
        EXPECT_EQ(FallbackText(value, format), StdText(value, format)) << "value " << value << " format " << format;
    }
}

// Bits must be an unsigned type of the same size as T, since its bytes are copied straight into a
// T. The fixed seed gives the same engine output on each run, so a failing bit pattern comes back.
template <typename T, typename Bits>
std::vector<T> Samples(std::initializer_list<T> fixedValues, std::uint64_t seed) {
    std::vector<T> values(fixedValues);
    std::mt19937_64 random(seed);
    for (int i = 0; i < 3000; ++i) {
        // For float the cast keeps the low 32 of the 64 random bits. Random bits, unlike random
        // numbers in a range, reach the whole span of exponents, with subnormals and NaNs among
        // them.
        const auto bits = static_cast<Bits>(random());
        T value;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    }
    // Values of the kind the game stores: prices, rates, seconds.
    std::uniform_real_distribution<T> everyday(-10000, 10000);
    for (int i = 0; i < 2000; ++i) values.push_back(everyday(random));
    // Steps of a hundredth from 0 to 2.99, most of which have no exact binary form, so the
    // shortest text must still come out as, say, 0.07.
    for (int cents = 0; cents < 300; ++cents) values.push_back(static_cast<T>(cents) / 100);
    return values;
}

}  // namespace

TEST(CharConv, FallbackWritesFloatsLikeTheStandardLibrary) {
    const float max = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    for (float value : Samples<float, std::uint32_t>(
             {0.0f, -0.0f, 1.0f, -1.5f, 0.01f, 0.1f, 12.5f, 300.0f, 1e7f, 1e-5f, 123456789.0f, 16777216.0f, max, tiny,
              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
              std::numeric_limits<float>::quiet_NaN()},
             1)) {
        ExpectSameText(value);
    }
}

TEST(CharConv, FallbackWritesDoublesLikeTheStandardLibrary) {
    for (double value : Samples<double, std::uint64_t>(
             {0.0, 0.1, 0.3, 1e21, 1e22, 123456.789, 5e-324, 1.7976931348623157e308, -2.5e-10}, 2)) {
        ExpectSameText(value);
    }
}

// 123.456 needs seven characters and only four are there. Failure must be reported the way
// to_chars does it, with value_too_large and the pointer at the end of the buffer.
TEST(CharConv, FallbackReportsATooSmallBuffer) {
    char buffer[4];
    const auto result =
        Engine::CharConvFallback::ToChars(buffer, buffer + sizeof buffer, 123.456f, std::chars_format::general);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

TEST(CharConv, FallbackReadsLikeTheStandardLibrary) {
    // Covers signs, missing digits on either side of the point, cut-off exponents, overflow,
    // underflow, and trailing or leading junk. The long last number lies exactly halfway between
    // the largest float and 2^128, so it tests rounding at the top of float while being an
    // ordinary double.
    const std::string_view texts[] = {"0",
                                      "-0",
                                      "1.5",
                                      "-12.25",
                                      "0.01",
                                      ".5",
                                      "5.",
                                      "1e10",
                                      "1E-3",
                                      "2.5e+3",
                                      "3.4028235e38",
                                      "1e39",
                                      "1e-50",
                                      "1e400",
                                      "-1e400",
                                      "1e-400",
                                      "inf",
                                      "-Infinity",
                                      "nan",
                                      "NaN",
                                      "12abc",
                                      "1.5.5",
                                      "1e",
                                      "1e+",
                                      "0x1A",
                                      "-0x1",
                                      "",
                                      "-",
                                      "+1",
                                      " 1",
                                      "abc",
                                      ".",
                                      "-.",
                                      "e5",
                                      "7 ",
                                      "00012.5",
                                      "340282356779733661637539395458142568448"};
    for (std::string_view text : texts) {
        const char* first = text.data();
        const char* last = text.data() + text.size();
        // Both start from the same odd value, so when parsing fails the comparison below also
        // shows whether the fallback leaves the output as the standard function does.
        float stdFloat = 42.0f, ourFloat = 42.0f;
        const auto stdF = std::from_chars(first, last, stdFloat);
        const auto ourF = Engine::CharConvFallback::FromChars(first, last, ourFloat);
        EXPECT_EQ(ourF.ec, stdF.ec) << "float '" << text << "'";
        // The stop position matters even on success: for "12abc" it is 2, and for "1e" it is 1,
        // because an exponent without digits is not part of the number.
        EXPECT_EQ(ourF.ptr - first, stdF.ptr - first) << "float '" << text << "'";
        // NaN is unequal even to itself, so EXPECT_EQ would fail on two correct results.
        if (!std::isnan(stdFloat)) {
            EXPECT_EQ(ourFloat, stdFloat) << "float '" << text << "'";
            // -0 and 0 compare equal, so only the sign bit tells whether "-0" was read properly.
            EXPECT_EQ(std::signbit(ourFloat), std::signbit(stdFloat)) << "float '" << text << "'";
        }

        double stdDouble = 42.0, ourDouble = 42.0;
        const auto stdD = std::from_chars(first, last, stdDouble);
        const auto ourD = Engine::CharConvFallback::FromChars(first, last, ourDouble);
        EXPECT_EQ(ourD.ec, stdD.ec) << "double '" << text << "'";
        EXPECT_EQ(ourD.ptr - first, stdD.ptr - first) << "double '" << text << "'";
        if (!std::isnan(stdDouble)) {
            EXPECT_EQ(ourDouble, stdDouble) << "double '" << text << "'";
        }
    }
}

TEST(CharConv, FallbackTextReadsBackToTheSameValue) {
    std::mt19937 random(3);
    for (int i = 0; i < 5000; ++i) {
        const auto bits = static_cast<std::uint32_t>(random());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // NaN could not pass the equality check at the end, and infinities are left to the other
        // tests.
        if (!std::isfinite(value)) continue;
        char buffer[64];
        const auto written =
            Engine::CharConvFallback::ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
        ASSERT_EQ(written.ec, std::errc());
        float back = 0;
        const auto read = Engine::CharConvFallback::FromChars(buffer, written.ptr, back);
        ASSERT_EQ(read.ec, std::errc());
        EXPECT_EQ(read.ptr, written.ptr);
        EXPECT_EQ(back, value) << std::string(buffer, written.ptr);
    }
}
#endif
