// Tests of the reader's percentage: the factor rounded to single, the value in extended precision.
#include "meshio/ascii/progress.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentFactor, IsHundredOverTheSizeAsSingles) {
    EXPECT_EQ(PercentFactor(0), 0.0f);
    EXPECT_EQ(PercentFactor(100), 1.0f);
    EXPECT_EQ(PercentFactor(3), 33.3333321f);  // 100 / 3 rounded to single
    // Above 2^24 the size itself is rounded to a single first: 16777217 becomes 16777216.
    EXPECT_EQ(PercentFactor(16777217), 100.0f / 16777216.0f);
    EXPECT_EQ(PercentFactor(4294967295u), static_cast<float>(100.0L / 4294967296.0L));
}

TEST(PercentLeft, IsComputedInExtendedPrecision) {
    EXPECT_EQ(PercentLeft(0, 0.0f), 100.0L);
    EXPECT_EQ(PercentLeft(30, 33.3333321f), 100.0L - 30.0L * 33.333332061767578125L);
    // In single precision 16777217 would become 16777216 and give -16777116.
    EXPECT_EQ(PercentLeft(16777217, 1.0f), -16777117.0L);
    EXPECT_EQ(PercentLeft(-10, 1.0f), 110.0L);
}

}  // namespace
