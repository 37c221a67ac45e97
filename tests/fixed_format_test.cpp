// Fixed notation: the same text as printf's "%*.*Lf", ties and carries included.
#include "machine/fixed_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

// The expected text comes from the C library. snprintf stops after 95 characters, so a value as
// long as 1e4000L is compared by its leading digits.
std::string Printf(long double v, int width, int decimals) {
    char text[96];
    std::snprintf(text, sizeof text, "%*.*Lf", width, decimals, v);
    return text;
}

// Also holds FormatFixed to returning the count of characters before the terminating zero.
std::string Ours(long double v, int width, int decimals) {
    char text[96];
    const size_t n = FormatFixed(text, v, width, decimals);
    EXPECT_EQ(n, std::string(text).size());
    return text;
}

TEST(FixedFormat, EdgeValuesAsPrintfWritesThem) {
    // 0.25, 0.75, 2.5 and 3.5 are exact in binary, so they are true ties. 99.96 at one decimal
    // carries into a new digit, 100.0, and -0.04 rounds to zero but keeps its sign, -0.0.
    const long double values[] = {0.0L, -0.0L, 0.05L, 0.25L, 0.75L, 0.95L, 9.95L, 99.95L, 99.96L, 100.0L,
                                  -0.04L, -0.05L, -0.06L, 1e-40L, -1e-40L, 1e20L, 1e30L, -123456789.125L,
                                  2.5L, 3.5L, 0.125L, 0.375L, 4294967296.5L, 1.0L / 3, 100.0L - 7 * 0.1f,
                                  INFINITY, -INFINITY, NAN, 1e4000L, 0x1p-16445L};
    for (long double v : values)
        for (int width : {0, 4, 9})
            for (int decimals : {0, 1, 2, 3, 9, 12}) EXPECT_EQ(Ours(v, width, decimals), Printf(v, width, decimals)) << (double)v;
}

TEST(FixedFormat, RandomValuesAsPrintfWritesThem) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        // The forced top bit gives a full 64-bit significand, so v lies between 2^e and 2^(e+1),
        // with e from -110 to 29.
        const uint64_t m = random() | (uint64_t{1} << 63);
        const int e = static_cast<int>(random() % 140) - 110;
        long double v = std::ldexp(static_cast<long double>(m), e - 63);
        if (random() & 1) v = -v;
        const int decimals = static_cast<int>(random() % 4);
        ASSERT_EQ(Ours(v, 4, decimals), Printf(v, 4, decimals)) << i;
    }
    // The reader's percentage: 100 - count x factor for many sizes and counts, ties and carries included.
    for (int i = 0; i < 200000; ++i) {
        // A size of 16 gives the factor 6.25, and a count of 1 then gives 93.75, a tie at one
        // decimal. Negative counts pass 100, and large ones go below zero.
        const float factor = static_cast<float>(100.0L / static_cast<float>(random() % 100000 + 1));
        const int32_t count = static_cast<int32_t>(random() % 200000) - 1000;
        const long double v = 100.0L - static_cast<long double>(count) * factor;
        ASSERT_EQ(Ours(v, 4, 1), Printf(v, 4, 1)) << i;
    }
}

}  // namespace
