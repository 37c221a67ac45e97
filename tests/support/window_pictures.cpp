// The window tests' view of a window's picture: geometry, comparisons, the cross, the notices.
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// Works out where a 320 x 200 frame stands inside a window and judges screenshots by that
// geometry. One mapping goes from a frame pixel to a window point, to sample single spots; its
// inverse goes from each window pixel back to a frame pixel, to grade a whole screenshot. Colours
// are looked up in the saved picture's palette and compared as whole 0xRRGGBB values, so a
// screenshot pixel must have a zero top byte to match. The functions share no state, and pictures
// are taken to hold 320 x 200 indices except where one is sampled down to that size.
PictureArea AreaIn(int width, int height) {
    PictureArea a;
    if (width * 3 > height * 4) {
        a.h = height;
        // Rounds to the nearest pixel: height 400 gives 1601 / 3 = 533, height 401 gives 1605 / 3
        // = 535. Since width * 3 exceeds height * 4 here, the result is never wider than the
        // window.
        a.w = (height * 4 + 1) / 3;
    } else {
        a.w = width;
        a.h = (width * 3 + 2) / 4;
    }
    // An odd remainder goes to the right or bottom bar: an 800 x 400 window has 133 black columns
    // on the left and 134 on the right.
    a.x = (width - a.w) / 2;
    a.y = (height - a.h) / 2;
    return a;
}

void WindowPointOf(const PictureArea& a, int column, int row, int& x, int& y) {
    // The middle of column c is (2c + 1) / 640 of the width: in an area 640 wide, column 10 covers
    // pixels 20 and 21 and gives 21.
    x = a.x + static_cast<int>((2L * column + 1) * a.w / (2 * 320));
    y = a.y + static_cast<int>((2L * row + 1) * a.h / (2 * 200));
}

uint32_t PaletteColour(const IndexedPng& png, int index) {
    // The index is not checked: the palette must hold 3 * index + 3 bytes, also for the inverted
    // indices 255 - v that the cross needs.
    const uint8_t* p = png.palette.data() + 3 * index;
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

IndexedPng WithCross(IndexedPng png, int column, int row) {
    auto invert = [&](long c, long r) {
        // The mask works on the linear address, so an arm past the left or right edge continues on
        // the adjoining row: column 320 of row 5 is column 0 of row 6. Above the top, row -1 at
        // column 0 gives -320, which becomes 65216 and is skipped.
        const unsigned address = static_cast<unsigned>(r * 320 + c) & 0xFFFFu;
        if (address < 64000u) png.pixels[address] = static_cast<uint8_t>(255 - png.pixels[address]);
    };
    for (int i = -2; i <= 2; ++i) invert(column, row + i);
    for (int i = -2; i <= 2; ++i) invert(column + i, row);
    return png;
}

Comparison CompareWithFrame(const Shot& shot, const IndexedPng& png) {
    Comparison c;
    const PictureArea a = AreaIn(shot.width, shot.height);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t seen = shot.At(x, y);
            if (x < a.x || x >= a.x + a.w || y < a.y || y >= a.y + a.h) {
                ++c.barPixels;
                if (seen != 0) ++c.barNotBlack;
                continue;
            }
            // The inverse of WindowPointOf, taken at the pixel's middle: offset 21 in an area 640
            // wide gives 43 * 320 / 1280 = 10. Offsets below a.w stay below column 320, so the
            // lookup needs no range check.
            const int col = static_cast<int>((2L * (x - a.x) + 1) * 320 / (2L * a.w));
            const int row = static_cast<int>((2L * (y - a.y) + 1) * 200 / (2L * a.h));
            ++c.checked;
            if (seen == PaletteColour(png, png.pixels[row * 320 + col])) {
                ++c.exact;
                continue;
            }
            // Only a pixel that misses its own colour gets here, so exact, neighbour and wrong add
            // up to checked.
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nc = col + dx, nr = row + dy;
                    if (nc < 0 || nc >= 320 || nr < 0 || nr >= 200) continue;
                    near = seen == PaletteColour(png, png.pixels[nr * 320 + nc]);
                }
            if (near)
                ++c.neighbour;
            else
                ++c.wrong;
        }
    return c;
}

void ExpectWindowShows(const Shot& shot, const IndexedPng& frame, int crossColumn, int crossRow) {
    const Comparison c = CompareWithFrame(shot, WithCross(frame, crossColumn, crossRow));
    EXPECT_EQ(c.wrong, 0) << "window pixels that show no nearby frame pixel's colour";
    // In a 640 x 480 window 307200 pixels are checked and at least 297985 must be exact. The
    // strict comparison also fails an empty screenshot, where both sides are 0.
    EXPECT_GT(c.exact, c.checked * 97 / 100) << "too few window pixels show their own frame pixel";
    EXPECT_EQ(c.barNotBlack, 0) << "the bars beside the picture are not black";
}

int CrossShownAt(const Shot& shot, const IndexedPng& frame, int column, int row) {
    const PictureArea a = AreaIn(shot.width, shot.height);
    int inverted = 0, plain = 0;
    for (int i = -2; i <= 2; ++i)
        for (const auto& [c, r] : {std::pair<int, int>{column, row + i}, std::pair<int, int>{column + i, row}}) {
            if (i == 0 || c < 0 || c >= 320 || r < 0 || r >= 200) continue;  // the centre is inverted twice
            const uint8_t v = frame.pixels[r * 320 + c];
            const uint32_t normal = PaletteColour(frame, v), swapped = PaletteColour(frame, 255 - v);
            // Such a pixel would count on both sides and force the answer to -1, so it is left
            // out.
            if (normal == swapped) continue;
            int x, y;
            WindowPointOf(a, c, r, x, y);
            const uint32_t seen = shot.At(x, y);
            inverted += seen == swapped;
            plain += seen == normal;
        }
    if (inverted > 0 && plain == 0) return 1;
    if (plain > 0 && inverted == 0) return 0;
    // Also reached when both counts are 0, as when no arm pixel could be told apart.
    return -1;
}

IndexedPng FrameOfShownPicture(const IndexedPng& shown) {
    IndexedPng frame;
    frame.width = 320;
    frame.height = 200;
    frame.palette = shown.palette;
    frame.pixels.resize(320 * 200);
    const PictureArea a = AreaIn(shown.width, shown.height);
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 320; ++c) {
            int x, y;
            WindowPointOf(a, c, r, x, y);
            // Indices are copied without a colour lookup, so they still fit the copied palette.
            // For a 640 x 480 picture, frame pixel (0, 0) comes from point (1, 1), index 641.
            frame.pixels[r * 320 + c] = shown.pixels[static_cast<size_t>(y) * shown.width + x];
        }
    return frame;
}

void ExpectSamePicture(const IndexedPng& seen, const IndexedPng& expected) {
    ASSERT_EQ(seen.width, 320);
    ASSERT_EQ(seen.height, 200);
    // Must stop the function before the loop, which indexes both pictures by the size of seen.
    ASSERT_EQ(expected.pixels.size(), seen.pixels.size());
    long differing = 0;
    for (size_t i = 0; i < seen.pixels.size(); ++i) differing += seen.pixels[i] != expected.pixels[i];
    EXPECT_EQ(differing, 0) << "pixels differ from the script player's picture";
    EXPECT_EQ(seen.palette, expected.palette);
}

long NotBlack(const Shot& shot) {
    long count = 0;
    for (uint32_t p : shot.pixels) count += p != 0;
    return count;
}

long NoticeTextPixels(const Shot& shot) {
    long count = 0;
    // Starts at row 360 of a 480-row window. StartViewer takes more than 200 such pixels as a
    // notice, while NoticeShown is content with one anywhere.
    for (int y = shot.height * 3 / 4; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) count += shot.At(x, y) == NoticeTextColour;
    return count;
}

bool NoticeShown(const Shot& shot) {
    for (uint32_t p : shot.pixels)
        if (p == NoticeTextColour) return true;
    return false;
}

void KeepShot(const Shot& shot, const std::string& label) {
    const char* dir = std::getenv("VELARO_WINDOW_SHOTS");
    if (dir == nullptr || *dir == '\0') return;
    // Null outside a running test, so shots can be kept only while one runs.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" + label + ".png";
    // Names of parameterized tests contain slashes, which would otherwise be read as folders.
    for (char& ch : name)
        if (ch == '/') ch = '_';
    std::FILE* file = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
    // Keeping a shot is optional, so a file that cannot be opened does not fail the test.
    if (file == nullptr) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pngInfo = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a nonzero value, which skips the writing
    // and goes on to the clean-up below.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, pngInfo, static_cast<png_uint_32>(shot.width), static_cast<png_uint_32>(shot.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, pngInfo);
        std::vector<uint8_t> row(static_cast<size_t>(shot.width) * 3);
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                const uint32_t p = shot.At(x, y);
                row[3 * x] = static_cast<uint8_t>(p >> 16);
                row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &pngInfo);
    std::fclose(file);
}
