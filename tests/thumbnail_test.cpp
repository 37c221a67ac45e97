// The thumbnail's picture made of two renderings of the frame: what the scene covers is found by the
// backgrounds' difference (not by a colour), cropped with a margin, scaled evenly, on transparency.
#include <gtest/gtest.h>

#include <vector>

#include "app/thumbnail_picture.h"

namespace {

constexpr int W = 320, H = 200;

struct Frames {
    std::vector<uint8_t> first = std::vector<uint8_t>(W * H, 0), second = std::vector<uint8_t>(W * H, 255);
    // A rectangle of one colour, the same in both renderings.
    void Fill(int left, int top, int width, int height, uint8_t colour) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) first[y * W + x] = second[y * W + x] = colour;
    }
};

std::vector<uint8_t> Palette() {
    std::vector<uint8_t> p(256 * 3);
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<uint8_t>(i);
        p[3 * i + 1] = static_cast<uint8_t>(255 - i);
        p[3 * i + 2] = 7;
    }
    return p;
}

const uint8_t* Pixel(const RgbaImage& image, int x, int y) { return image.pixels.data() + (y * image.width + x) * 4; }

TEST(ThumbnailPicture, CropsToTheSceneWithAMarginAndScalesEvenly) {
    Frames f;
    f.Fill(100, 50, 40, 20, 0);  // colour 0, the first background's: found all the same
    const std::vector<uint8_t> palette = Palette();
    const RgbaImage t = ThumbnailPicture(f.first.data(), f.second.data(), W, H, palette.data(), 64);
    // 42 x 22 with the margin: the longer side becomes 64, the other 22 x 64 / 42.
    ASSERT_EQ(t.width, 64);
    ASSERT_EQ(t.height, 33);
    ASSERT_EQ(t.pixels.size(), 64u * 33u * 4u);
    EXPECT_EQ(Pixel(t, 0, 0)[3], 0) << "the margin is transparent";
    EXPECT_EQ(Pixel(t, 63, 32)[3], 0);
    const uint8_t* middle = Pixel(t, 32, 16);
    EXPECT_EQ(middle[3], 255);
    EXPECT_EQ(middle[0], 0);
    EXPECT_EQ(middle[1], 255);
    EXPECT_EQ(middle[2], 7);
}

TEST(ThumbnailPicture, AnEdgeIsTheMeanOfItsSamplesWithPartAlpha) {
    Frames f;
    f.Fill(10, 10, 100, 100, 200);
    const std::vector<uint8_t> palette = Palette();
    // 102 x 102 cropped to 51 x 51: each thumbnail pixel two frame pixels wide; the first holds the
    // margin and the scene's first column, half and half.
    const RgbaImage t = ThumbnailPicture(f.first.data(), f.second.data(), W, H, palette.data(), 51);
    ASSERT_EQ(t.width, 51);
    ASSERT_EQ(t.height, 51);
    EXPECT_EQ(Pixel(t, 0, 25)[3], 128);
    EXPECT_EQ(Pixel(t, 0, 25)[0], 200) << "the colour is the covered samples' alone";
    EXPECT_EQ(Pixel(t, 0, 0)[3], 64);
    EXPECT_EQ(Pixel(t, 25, 25)[3], 255);
}

TEST(ThumbnailPicture, ATallSceneKeepsItsHeightAndAnEmptyOneGivesTheWholeFrameTransparent) {
    Frames tall;
    tall.Fill(0, 0, 10, 200, 9);  // at the frame's edge: the margin stops there
    const std::vector<uint8_t> palette = Palette();
    const RgbaImage t = ThumbnailPicture(tall.first.data(), tall.second.data(), W, H, palette.data(), 100);
    EXPECT_EQ(t.height, 100);
    EXPECT_EQ(t.width, 5);  // 11 x 200
    Frames empty;
    const RgbaImage e = ThumbnailPicture(empty.first.data(), empty.second.data(), W, H, palette.data(), 100);
    EXPECT_EQ(e.width, 100);
    EXPECT_EQ(e.height, 62);
    for (size_t i = 3; i < e.pixels.size(); i += 4) ASSERT_EQ(e.pixels[i], 0);
}

}  // namespace
