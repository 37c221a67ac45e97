// Tests of the coordinate conversion: the decimal grammar, correct rounding to single, range.
#include "meshio/ascii/decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

// The C library's reading in the C locale, as an independent reference for well-formed words.
float Reference(const std::string& word) { return std::strtof(word.c_str(), nullptr); }

// The two tables below spell out the accepted form: an optional sign, digits, an optional point
// that needs digits on both sides, then an optional capital E with its own optional sign and at
// least one digit. Nothing may come before or after, not even a space.
TEST(DecimalToSingle, AcceptsOnlyTheWholeWordGrammar) {
    // The last two words strain the reader rather than the grammar: a zero with a huge exponent is
    // still zero, and thirty digits are more than a 64-bit integer holds.
    const char* good[] = {"0", "-0", "+0", "7", "-2500", "1.5", "-1.013187", "+2.25", "1E5", "1E+5", "1E-5",
                          "-2.5E-3", "00.50", "0E999999999999", "123456789012345678901234567890"};
    for (const char* word : good) {
        // No word in the table means 42, so a reader that returned true without storing a result
        // would fail the comparison.
        float value = 42.0f;
        EXPECT_TRUE(DecimalToSingle(word, value)) << word;
        EXPECT_EQ(value, Reference(word)) << word;
    }
    const char* bad[] = {"", "+", "-", "1.", ".5", "-.5", "1E", "1E+", "E5", "1e5", "1.5.2", "1,5", "0x10",
                         "NAN", "INF", "-INF", "INFINITY", "1 ", " 1", "1X", "X:1", "--1", "+-1", "1E5.0",
                         "1.5E2E3", "$10", "1\t"};
    for (const char* word : bad) {
        // Here 42 must survive: a refused word leaves the caller's value untouched.
        float value = 42.0f;
        EXPECT_FALSE(DecimalToSingle(word, value)) << word;
        EXPECT_EQ(value, 42.0f) << word;
    }
    float value = 42.0f;
    // The explicit length keeps the zero byte in the string. A reader that stopped at a terminator
    // would see a plain "1" and accept it.
    EXPECT_FALSE(DecimalToSingle(std::string("1\0", 2), value));
}

TEST(DecimalToSingle, KeepsTheSignOfZero) {
    float value = 1.0f;
    ASSERT_TRUE(DecimalToSingle("-0", value));
    // -0 and 0 compare equal, so only signbit tells them apart.
    EXPECT_TRUE(value == 0.0f && std::signbit(value));
    ASSERT_TRUE(DecimalToSingle("-0.000000", value));
    EXPECT_TRUE(value == 0.0f && std::signbit(value));
}

TEST(DecimalToSingle, RoundsCorrectlyToSingle) {
    // Singles just above 1 are 2^-23 apart, so 1 + 2^-24, the second word, is a tie and goes to
    // the even neighbour, 1. From 2^24 on the step is 2: 16777217 lies between 16777216 and
    // 16777218, 16777219 between 16777218 and 16777220, and each goes to the neighbour with the
    // even mantissa.
    const struct {
        const char* word;
        float value;
    } cases[] = {
        {"0.1", 0.1f},
        {"1.000000059604644775390625", 1.0f},          // halfway: to even
        {"1.000000059604644775390626", 1.00000012f},   // just above halfway
        {"1.00000005960464477539062499999999", 1.0f},  // just below halfway
        {"16777217", 16777216.0f},                     // halfway between two singles: to even
        {"16777219", 16777220.0f},
        {"3.4028234663852886E38", FLT_MAX},
        {"3.40282356779733661637539395458142568447E38", FLT_MAX},  // below the overflow point
        {"1.17549435E-38", FLT_MIN},
        {"1E-40", 9.99994610e-41f},     // subnormal singles are kept
        {"1.4E-45", 1.40129846e-45f},   // the smallest
        {"8E-46", 1.40129846e-45f},     // rounds up to it
        {"7E-46", 0.0f},                // rounds down to zero
        {"1E-50", 0.0f},
        {"-1E-50", -0.0f},
        {"1E-99999999999999999999", 0.0f},
    };
    for (const auto& c : cases) {
        float value = 42.0f;
        ASSERT_TRUE(DecimalToSingle(c.word, value)) << c.word;
        EXPECT_EQ(value, c.value) << c.word;
        // The comparison above takes -0 for 0, so this check is what holds "-1E-50" to a negative
        // zero.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.word;
    }
}

TEST(DecimalToSingle, ValuesBeyondTheRangeOfASingleAreNotNumbers) {
    // The limit is 2^128 - 2^103, halfway between FLT_MAX and 2^128; the fourth word is exactly
    // that tie and is already refused. The sixth has a tiny mantissa but comes to 1E39, so neither
    // mantissa nor exponent can be judged alone.
    const char* cases[] = {"1E39", "-1E39", "3.4028236E38", "3.40282356779733661637539395458142568448E38",
                           "1E99999999999999999999", "0.0000000000000000000001E61",
                           "340282356779733661637539395458142568448"};
    for (const char* word : cases) {
        float value = 42.0f;
        EXPECT_FALSE(DecimalToSingle(word, value)) << word;
    }
}

TEST(DecimalToSingle, AgreesWithTheCLibraryOnRandomWords) {
    std::mt19937 random(12345);
    // Up to twelve leading digits with exponents from -50 to 40 reach from underflow to zero up to
    // overflow, so both branches below are exercised.
    std::uniform_int_distribution<int> digit(0, 9), length(1, 12), exponent(-50, 40), coin(0, 3);
    for (int i = 0; i < 20000; ++i) {
        std::string word = coin(random) == 0 ? "-" : "";
        for (int n = length(random); n > 0; --n) word += static_cast<char>('0' + digit(random));
        if (coin(random) != 0) {
            word += '.';
            for (int n = length(random); n > 0; --n) word += static_cast<char>('0' + digit(random));
        }
        if (coin(random) == 0) word += "E" + std::to_string(exponent(random));
        const float reference = Reference(word);
        float value = 42.0f;
        const bool ok = DecimalToSingle(word, value);
        // strtof answers an overflow with infinity, where DecimalToSingle must refuse the word.
        if (std::isinf(reference)) {
            EXPECT_FALSE(ok) << word;
        } else {
            ASSERT_TRUE(ok) << word;
            EXPECT_EQ(value, reference) << word;
        }
    }
}

// Switches the C library to a locale whose decimal separator is a comma: an installed one, or one
// compiled for the test with localedef. False when neither can be had.
bool UseDecimalCommaLocale() {
    // A failed setlocale returns null and leaves the locale as it was, so the next name can simply
    // be tried.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name) != nullptr) return true;
    const std::string dir = TempDirForTest();
    if (RunProgram("localedef", {"-i", "de_DE", "-f", "UTF-8", dir + "/de_DE.UTF-8"}, "").exitCode != 0) return false;
    // glibc looks for compiled locales in LOCPATH, so it must be set before the setlocale call
    // that follows.
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(DecimalToSingle, DoesNotDependOnTheLocale) {
    if (!UseDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    // In the C locale strtof would stop at the comma and give 1. Without this proof that the
    // switch took effect, the test could pass without testing anything.
    const bool commaLocale = std::strtof("1,5", nullptr) == 1.5f;  // the C library now reads commas
    float point = 0.0f, comma = 0.0f;
    const bool pointRead = DecimalToSingle("1.5", point);
    const bool commaRead = DecimalToSingle("1,5", comma);
    float big = 0.0f;
    const bool bigRead = DecimalToSingle("-2598.325684", big);
    // The results are already held in locals, so the locale is put back before the checks and
    // later tests read their references in the C locale again.
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    EXPECT_TRUE(commaLocale);
    EXPECT_TRUE(pointRead);
    EXPECT_EQ(point, 1.5f);
    EXPECT_FALSE(commaRead);
    EXPECT_TRUE(bigRead);
    EXPECT_EQ(big, -2598.325684f);
}

TEST(FitsSingle, StopsAtTheOverflowPoint) {
    // (2 - 2^-24) x 2^127 is the same tie as in the words above, half a step beyond FLT_MAX, which
    // is (2 - 2^-23) x 2^127.
    const long double overflowAt = std::ldexp(2.0L - std::ldexp(1.0L, -24), 127);
    EXPECT_TRUE(FitsSingle(FLT_MAX));
    EXPECT_TRUE(FitsSingle(-static_cast<long double>(FLT_MAX)));
    EXPECT_TRUE(FitsSingle(std::nextafter(overflowAt, 0.0L)));
    EXPECT_FALSE(FitsSingle(overflowAt));
    EXPECT_FALSE(FitsSingle(-overflowAt));
    EXPECT_FALSE(FitsSingle(1E39L));
    EXPECT_FALSE(FitsSingle(HUGE_VALL));
    // Comparisons with a NaN are false, so a range check phrased as "not too large" would let it
    // through.
    EXPECT_FALSE(FitsSingle(std::nanl("")));
    EXPECT_TRUE(FitsSingle(0.0L));
    // Too small is no reason to refuse: the value rounds to zero.
    EXPECT_TRUE(FitsSingle(1E-50L));
}

}  // namespace
