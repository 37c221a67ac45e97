// The stereo viewer's palette: a red ramp for the left view and a green ramp for the right view.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "display/surface.h"
#include "machine/video.h"
#include "tests/support/headless_display.h"
#include "variants/variant.h"
#include "variants/two_eye/glasses.h"

namespace {

struct Levels {
    int red, green, blue;
    bool operator==(const Levels& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

// The table holds three bytes per entry in the order red, green, blue, so i must lie in 0 to 255.
// The levels are read from the live palette and copied, so a kept result survives the next
// BuildPalette.
Levels Entry(int i) {
    const uint8_t* dac = DacLevels() + 3 * i;
    return {dac[0], dac[1], dac[2]};
}

class StereoPalette : public ::testing::Test {
protected:
    void SetUp() override {
        OpenHeadlessDisplayForTest();
        // The start-up palette, as the display leaves it, with a mark in entry 0.
        for (int i = 1; i <= 255; ++i) SetDacEntry(static_cast<uint8_t>(i), static_cast<uint8_t>(i / 4), 0,
                                                   static_cast<uint8_t>(i / 10));
        // The loop's formula would make entry 0 black, so this mark tells an entry left alone from
        // one written as black. Entry 128 needs no mark: the loop gives it 128 / 4 = 32 and 128 /
        // 10 = 12.
        SetDacEntry(0, 1, 2, 3);
    }
};

// Three percentages come first, then three bases. The expected levels fit base + (63 - base) *
// percentage * i / 127, truncated: with 75 % and 15, entry 3 is 15.85 and gives 15, entry 4 is
// 16.13 and gives 16, entry 127 gives 51.
TEST_F(StereoPalette, StartUpRamps) {
    BuildPalette(75, 75, 75, 15, 15, 15);
    struct Case {
        int entry;
        Levels want;
    } cases[] = {
        {0, {1, 2, 3}},     {1, {15, 0, 0}},   {3, {15, 0, 0}},   {4, {16, 0, 0}},    {127, {51, 0, 0}},
        {128, {32, 0, 12}}, {129, {0, 15, 0}}, {132, {0, 16, 0}}, {255, {0, 51, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.want == Entry(c.entry)) << "entry " << c.entry;
    std::set<int> reds, greens;
    for (int i = 1; i <= 127; ++i) {
        const Levels red = Entry(i), green = Entry(i + 128);
        EXPECT_EQ(red.red, green.green) << i;
        EXPECT_TRUE(red.green == 0 && red.blue == 0 && green.red == 0 && green.blue == 0) << i;
        if (i > 1) {
            EXPECT_GE(red.red, Entry(i - 1).red) << i;
        }
        reds.insert(red.red);
        greens.insert(green.green);
    }
    // 15 to 51 inclusive is 37 levels; as the ramp never falls, this count proves that it skips
    // none.
    EXPECT_EQ(37u, reds.size());
    EXPECT_EQ(37u, greens.size());
}

TEST_F(StereoPalette, EachRampHasItsOwnPercentageAndBase) {
    // Red climbs all the way from 0; green stays flat at its base; blue is not used at all.
    BuildPalette(100, 0, 50, 0, 20, 40);
    EXPECT_TRUE((Levels{0, 0, 0}) == Entry(1));  // trunc(0.496)
    EXPECT_TRUE((Levels{1, 0, 0}) == Entry(3));  // trunc(1.488)
    EXPECT_TRUE((Levels{63, 0, 0}) == Entry(127));
    for (int i = 129; i <= 255; ++i) EXPECT_TRUE((Levels{0, 20, 0}) == Entry(i)) << i;
    EXPECT_TRUE((Levels{32, 0, 12}) == Entry(128));
}

TEST_F(StereoPalette, GlassesColourTheRightRampAndBalanceBothEyes) {
    BuildPalette(75, 75, 75, 15, 15, 15);
    // Kept as the baseline, because the loop below rebuilds the live palette. It relies on
    // red-green being the choice when the test starts.
    std::vector<Levels> redGreen;
    for (int i = 0; i < 256; ++i) redGreen.push_back(Entry(i));
    // Luminance through each filter, with the weights of ITU-R BT.709 on the DAC levels.
    const auto luminance = [](const Levels& l, bool throughRed) {
        return throughRed ? 0.2126 * l.red : 0.7152 * l.green + 0.0722 * l.blue;
    };
    // Red-blue may change the red ramp: blue at 63 weighs 0.0722 * 63 = 4.5, while red at 51
    // weighs 10.8, far outside the 20 % allowed below.
    struct Case {
        Glasses glasses;
        bool green, blue;
        bool redKept;  // the red ramp as red-green has it
    } cases[] = {{Glasses::RedCyan, true, true, true}, {Glasses::RedBlue, false, true, false},
                 {Glasses::RedGreen, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.glasses));
        ChosenGlasses = c.glasses;
        BuildPalette(75, 75, 75, 15, 15, 15);
        EXPECT_TRUE(Entry(0) == redGreen[0]);
        EXPECT_TRUE(Entry(128) == redGreen[128]);
        for (int i = 1; i <= 127; ++i) {
            const Levels left = Entry(i), right = Entry(i + 128);
            EXPECT_TRUE(left.green == 0 && left.blue == 0 && right.red == 0) << i;
            EXPECT_EQ(right.green, c.green ? right.green : 0) << i;
            if (c.green && c.blue) { EXPECT_EQ(right.green, right.blue) << i; }
            if (!c.green) { EXPECT_EQ(right.green, 0) << i; }
            if (!c.blue) { EXPECT_EQ(right.blue, 0) << i; }
            if (c.redKept) { EXPECT_TRUE(left == redGreen[i]) << i; }
            if (i > 1) {
                EXPECT_GE(left.red, Entry(i - 1).red) << i;
                // Entry i + 127 is the shade before right entry i + 128. The larger of green and
                // blue follows whichever channel the glasses use.
                EXPECT_GE(std::max(right.green, right.blue), std::max(Entry(i + 127).green, Entry(i + 127).blue)) << i;
            }
        }
        // Red-green must equal the baseline in full and skips the balance check, which it could
        // not meet: 0.2126 * 51 = 10.8 against 0.7152 * 51 = 36.5.
        if (c.glasses == Glasses::RedGreen) {
            for (int i = 0; i < 256; ++i) EXPECT_TRUE(Entry(i) == redGreen[i]) << i;
            continue;
        }
        // The brightest shades of the two eyes within 20 % of each other.
        const double left = luminance(Entry(127), true), right = luminance(Entry(255), false);
        // Two black ramps would pass the ratio check, since 0 <= 0.
        EXPECT_GT(left, 0);
        EXPECT_LE(std::max(left, right), 1.2 * std::min(left, right)) << left << " against " << right;
    }
    // The choice is a global that SetUp does not reset, so the other palette tests depend on this
    // line.
    ChosenGlasses = Glasses::RedGreen;
}

TEST(Glasses, Names) {
    Glasses g = Glasses::RedBlue;
    EXPECT_TRUE(GlassesFromName("red-green", g));
    EXPECT_EQ(g, Glasses::RedGreen);
    EXPECT_TRUE(GlassesFromName("red-cyan", g));
    EXPECT_EQ(g, Glasses::RedCyan);
    EXPECT_TRUE(GlassesFromName("red-blue", g));
    EXPECT_EQ(g, Glasses::RedBlue);
    for (const char* bad : {"", "red", "Red-Cyan", "red-cyan ", "green-red", "cyan"}) EXPECT_FALSE(GlassesFromName(bad, g)) << bad;
    // Still the value of the last accepted name: a rejected name must leave the output argument
    // alone.
    EXPECT_EQ(g, Glasses::RedBlue);
}

}  // namespace
