// The mono viewer's palette: one ramp of 255 entries, each mixing three ramps.
#include <gtest/gtest.h>

#include <set>

#include "display/surface.h"
#include "machine/video.h"
#include "tests/support/headless_display.h"
#include "variants/variant.h"

namespace {

void ExpectEntry(int i, int red, int green, int blue) {
    const uint8_t* dac = DacLevels() + 3 * i;
    EXPECT_EQ(red, dac[0]) << "entry " << i;
    EXPECT_EQ(green, dac[1]) << "entry " << i;
    EXPECT_EQ(blue, dac[2]) << "entry " << i;
}

class MonoPalette : public ::testing::Test {
protected:
    void SetUp() override {
        OpenHeadlessDisplayForTest();
        SetDacEntry(0, 1, 2, 3);
    }
};

TEST_F(MonoPalette, StartUpRamp) {
    BuildPalette(75, 75, 75, 15, 15, 15);
    ExpectEntry(0, 1, 2, 3);
    ExpectEntry(1, 15, 15, 15);
    ExpectEntry(7, 15, 15, 15);
    ExpectEntry(8, 16, 16, 16);
    ExpectEntry(255, 51, 51, 51);
    std::set<int> greys;
    for (int i = 1; i <= 255; ++i) {
        const uint8_t* dac = DacLevels() + 3 * i;
        EXPECT_TRUE(dac[0] == dac[1] && dac[1] == dac[2]) << i;
        greys.insert(dac[0]);
    }
    EXPECT_EQ(37u, greys.size());
}

TEST_F(MonoPalette, ThreeSeparateRamps) {
    // Red from 0 to the top, green flat at its base, blue half-way from 30.
    BuildPalette(100, 0, 50, 0, 20, 30);
    ExpectEntry(1, 0, 20, 30);
    ExpectEntry(5, 1, 20, 30);      // trunc(5 x 0.247) = 1
    ExpectEntry(255, 63, 20, 46);   // 30 + trunc(16.5)
    ExpectEntry(128, 31, 20, 38);   // trunc(31.6), 30 + trunc(8.28)
}

}  // namespace
