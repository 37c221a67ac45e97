// The stereo program's first frame of the box scene, end to end through the script player.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/support/first_frame.h"

namespace {

class StereoFirstFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RunFirstFrame(VELARO_STEREO_EXE, png); }
    static uint8_t Pixel(int x, int y) { return png.pixels[static_cast<size_t>(y) * 320 + x]; }
    static IndexedPng png;
};
IndexedPng StereoFirstFrame::png;

TEST_F(StereoFirstFrame, PaletteHoldsTheRedAndGreenRamps) {
    ASSERT_EQ(768u, png.palette.size());
    struct Case {
        int entry, red, green, blue;
    } cases[] = {
        {0, 0, 0, 0},
        {1, Wide(15), 0, 0},
        {3, Wide(15), 0, 0},
        {4, Wide(16), 0, 0},
        {7, Wide(16), 0, 0},  // the console's white is replaced by the ramp
        {127, Wide(51), 0, 0},
        {128, Wide(32), 0, Wide(12)},  // left as the display's start-up palette put it
        {129, 0, Wide(15), 0},
        {132, 0, Wide(16), 0},
        {255, 0, Wide(51), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ((std::vector<int>{c.red, c.green, c.blue}), PngEntry(png, c.entry)) << "entry " << c.entry;
    std::set<int> reds, greens;
    for (int i = 1; i <= 127; ++i) {
        reds.insert(PngEntry(png, i)[0]);
        greens.insert(PngEntry(png, i + 128)[1]);
    }
    EXPECT_EQ(37u, reds.size());
    EXPECT_EQ(37u, greens.size());
}

TEST_F(StereoFirstFrame, EachCellCarriesItsOwnViewsRamp) {
    // The visible faces of the scene are lit at 1 / sqrt(3) (shade 73) or face away (shade 1); the
    // marker is 255. Left view on even cells, right view (plus 128) on odd cells, background 0.
    const std::set<int> even = {0, 1, 73, 255}, odd = {0, 129, 201, 127};
    std::set<int> seenEven, seenOdd;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (NearMouse(x, y)) continue;
            const int p = Pixel(x, y);
            if ((x + y) % 2 == 0) {
                EXPECT_TRUE(even.count(p)) << x << "," << y << ": " << p;
                seenEven.insert(p);
            } else {
                EXPECT_TRUE(odd.count(p)) << x << "," << y << ": " << p;
                seenOdd.insert(p);
            }
        }
    EXPECT_EQ(even, seenEven);
    EXPECT_EQ(odd, seenOdd);
}

TEST_F(StereoFirstFrame, TheBoxesStandInTheMiddleOnBlack) {
    // The cube's front face fills the middle (left view 73 on even cells, right view 201 on odd).
    EXPECT_EQ(201, Pixel(150, 95));
    EXPECT_EQ(73, Pixel(151, 95));
    // Nothing lies in the frame's top band, left band or top right corner.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (y < 30 || x < 50 || (x > 270 && y < 150)) {
                ASSERT_EQ(0, Pixel(x, y)) << x << "," << y;
            }
    // The light marker points from the middle towards the lower right: the light comes from (1, 1, 1).
    int marker = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (Pixel(x, y) == 255 || Pixel(x, y) == 127) {
                ++marker;
                EXPECT_TRUE(x > 170 && y > 120) << x << "," << y;
            }
    EXPECT_GT(marker, 40);
}

TEST_F(StereoFirstFrame, EqualsTheFrameWorkedOutIndependently) {
    BuildReferenceBoxScene(127);
    std::vector<uint8_t> want(64000, 0);
    // Left view: azimuth 1 - 0.25, elevation 6 + 0.25, centre 155; right view: 1 + 0.25, 6 - 0.25, 160.
    ReferencePaintView(want, 0.75f, 6.25f, 60, 179, 155, 100, 0, [](uint8_t s) { return s; });
    ReferencePaintView(want, 1.25f, 5.75f, 60, 179, 160, 100, 1,
                       [](uint8_t s) { return static_cast<uint8_t>(s + 128); });
    int differ = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (!NearMouse(x, y) && want[static_cast<size_t>(y) * 320 + x] != Pixel(x, y)) {
                if (++differ <= 10) {
                    ADD_FAILURE() << x << "," << y << ": want " << int(want[y * 320 + x]) << " got " << int(Pixel(x, y));
                }
            }
    EXPECT_EQ(0, differ);
}

}  // namespace
