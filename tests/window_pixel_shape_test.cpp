// The picture's shape in the window, in --scale pictures and in F12's: square pixels by default (the
// icosphere is round), the 4:3 stretch of the old monitors with --crt-aspect; --output without --scale
// stays the frame itself.
#include <algorithm>
#include <functional>
#include <string>

#include "tests/support/window_run.h"

namespace {

const std::string Sphere = std::string(VELARO_SOURCE_DIR) + "/samples/icosphere.asc";

// The object's widest row and tallest column, in pixels that are not black (the background and the
// bars). The light's marker leaves the sphere at its lower right, away from both.
struct Extent {
    int across = 0, down = 0;
    double Ratio() const { return down == 0 ? 0.0 : static_cast<double>(across) / down; }
};

Extent Measure(int width, int height, const std::function<bool(int, int)>& lit) {
    Extent e;
    std::vector<int> columns(static_cast<size_t>(width), 0);
    for (int y = 0; y < height; ++y) {
        int row = 0;
        for (int x = 0; x < width; ++x)
            if (lit(x, y)) {
                ++row;
                ++columns[x];
            }
        e.across = std::max(e.across, row);
    }
    e.down = *std::max_element(columns.begin(), columns.end());
    return e;
}

Extent Measure(const IndexedPng& png) {
    return Measure(png.width, png.height, [&](int x, int y) {
        const uint8_t* c = png.palette.data() + 3 * png.pixels[static_cast<size_t>(y) * png.width + x];
        return c[0] != 0 || c[1] != 0 || c[2] != 0;
    });
}

// A picture the program saves without a window.
IndexedPng Saved(const std::vector<std::string>& options) {
    const std::string dir = TempDirForTest();
    std::vector<std::string> args = options;
    args.insert(args.end(), {"--output", dir + "/p.png", Sphere});
    const RunResult run = RunProgram(VELARO_STEREO_EXE, args, "", dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    IndexedPng png;
    EXPECT_TRUE(ReadIndexedPng(dir + "/p.png", png));
    return png;
}

TEST(PictureAspect, ScalePicturesHaveSquarePixelsAndCrtAspectStretchesThem) {
    const IndexedPng frame = Saved({});
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 200);
    EXPECT_EQ(Saved({"--crt-aspect"}).pixels, frame.pixels) << "--output without --scale is the frame";
    const Extent own = Measure(frame);
    EXPECT_NEAR(own.Ratio(), 1.0, 0.03) << own.across << " x " << own.down;
    const IndexedPng square = Saved({"--scale", "3"});
    ASSERT_EQ(square.width, 960);
    ASSERT_EQ(square.height, 600);
    const Extent even = Measure(square);
    EXPECT_NEAR(even.Ratio(), 1.0, 0.03) << even.across << " x " << even.down;
    EXPECT_NEAR(even.across, 3 * own.across, 3);
    const IndexedPng crt = Saved({"--scale", "3", "--crt-aspect"});
    ASSERT_EQ(crt.width, 960);
    ASSERT_EQ(crt.height, 720);
    EXPECT_NEAR(Measure(crt).Ratio(), own.Ratio() / 1.2, 0.03);
}

class WindowAspectTest : public WindowRun {
protected:
    // The window's size and the sphere's extent in it once it shows the first frame.
    Extent InWindow(int& width, int& height) {
        XConnection x(display_.Name());
        EXPECT_TRUE(x.Size(window_, width, height));
        Shot shot;
        Extent e;
        // The first frame stands in the window once the start-up's text is gone: wait for a round
        // enough shape of the sphere's size, else report the last one seen.
        WaitFor([&] {
            if (!x.Capture(window_, shot)) return false;
            e = Measure(shot.width, shot.height, [&](int px, int py) { return shot.At(px, py) != 0; });
            return e.across > 300 && e.down > 300;
        });
        return e;
    }
};

TEST_F(WindowAspectTest, TheWindowAndF12ShowTheSphereRound) {
    Start(VELARO_STEREO_EXE, {"--scale", "3", Sphere});
    int width = 0, height = 0;
    const Extent e = InWindow(width, height);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 600);
    EXPECT_NEAR(e.Ratio(), 1.0, 0.03) << e.across << " x " << e.down;
    // F12 saves the picture as the window shows it.
    Xdo({"key", "F12"});
    ASSERT_TRUE(WaitFor([&] { return viewer_.Out().find("velaro-0001.png\n") != std::string::npos; }))
        << viewer_.Out();
    IndexedPng shown;
    ASSERT_TRUE(ReadIndexedPng(dir_ + "/velaro-0001.png", shown));
    EXPECT_EQ(shown.width, 960);
    EXPECT_EQ(shown.height, 600);
    EXPECT_NEAR(Measure(shown).Ratio(), 1.0, 0.03);
    EndsWithZero();
}

TEST_F(WindowAspectTest, CrtAspectShowsTheOldMonitorsStretch) {
    Start(VELARO_STEREO_EXE, {"--scale", "3", "--crt-aspect", Sphere});
    int width = 0, height = 0;
    const Extent e = InWindow(width, height);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 720);
    EXPECT_NEAR(e.Ratio(), 1.0 / 1.2, 0.03) << e.across << " x " << e.down;
    EndsWithZero();
}

}  // namespace
