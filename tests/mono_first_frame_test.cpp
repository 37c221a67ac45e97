// The mono program's first frame of the box scene, end to end through the script player.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/support/first_frame.h"

namespace {

// Runs the mono program once for the whole suite and checks the picture kept in png, a static that
// the tests only read, so they can run in any order. The checks go from the palette, to the byte
// values present and where they lie, to a comparison with a frame painted by the reference
// renderer. Pixels for which NearMouse holds are left out of the set of values and of that
// comparison.
class MonoFirstFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RunFirstFrame(VELARO_MONO_EXE, png); }
    static uint8_t Pixel(int x, int y) { return png.pixels[static_cast<size_t>(y) * 320 + x]; }
    static IndexedPng png;
};
IndexedPng MonoFirstFrame::png;

TEST_F(MonoFirstFrame, PaletteHoldsTheGreyRamp) {
    ASSERT_EQ(768u, png.palette.size());
    EXPECT_EQ((std::vector<int>{0, 0, 0}), PngEntry(png, 0));
    EXPECT_EQ((std::vector<int>{Wide(15), Wide(15), Wide(15)}), PngEntry(png, 1));
    EXPECT_EQ((std::vector<int>{Wide(15), Wide(15), Wide(15)}), PngEntry(png, 7));
    EXPECT_EQ((std::vector<int>{Wide(16), Wide(16), Wide(16)}), PngEntry(png, 8));
    EXPECT_EQ((std::vector<int>{Wide(51), Wide(51), Wide(51)}), PngEntry(png, 255));
    std::set<int> greys;
    for (int i = 1; i <= 255; ++i) {
        const std::vector<int> e = PngEntry(png, i);
        EXPECT_TRUE(e[0] == e[1] && e[1] == e[2]) << i;
        greys.insert(e[0]);
    }
    // Levels 15 to 51 make 51 - 15 + 1 = 37 greys, so about seven neighbouring entries share each
    // one.
    EXPECT_EQ(37u, greys.size());
}

TEST_F(MonoFirstFrame, ShadesOfTheSceneAndTheMarker) {
    // Lit faces at 1 / sqrt(3) give 147, faces turned away 1, the marker 255, the background 0.
    std::set<int> seen;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (!NearMouse(x, y)) seen.insert(Pixel(x, y));
    EXPECT_EQ((std::set<int>{0, 1, 147, 255}), seen);
    EXPECT_EQ(147, Pixel(150, 95));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (y < 30 || x < 50 || (x > 270 && y < 150)) {
                ASSERT_EQ(0, Pixel(x, y)) << x << "," << y;
            }
            if (Pixel(x, y) == 255) {
                EXPECT_TRUE(x > 170 && y > 120) << x << "," << y;
            }
        }
}

TEST_F(MonoFirstFrame, EqualsTheFrameWorkedOutIndependently) {
    BuildReferenceBoxScene(255);
    std::vector<uint8_t> want(64000, 0);
    // 160, 100 is the middle of the 320 x 200 frame. The lambda returns the shade unchanged
    // because a mono pixel holds the shade itself.
    ReferencePaintView(want, 1, 6, 60, 179, 160, 100, -1, [](uint8_t s) { return s; });
    int differ = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (!NearMouse(x, y) && want[static_cast<size_t>(y) * 320 + x] != Pixel(x, y)) {
                // Every difference is counted, but only the first ten are printed.
                if (++differ <= 10) {
                    ADD_FAILURE() << x << "," << y << ": want " << int(want[y * 320 + x]) << " got " << int(Pixel(x, y));
                }
            }
    EXPECT_EQ(0, differ);
}

}  // namespace
