// The window end to end: both programs under a virtual X server of their own, driven by real X input
// events (xdotool), checked through screenshots of the window and the pictures Print Screen saves.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_connection.h"
#include "tools/asc_writer.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif

using std::chrono::milliseconds;


// ---- geometry of the picture in the window, derived here independently ----------------------------

struct PictureArea {
    int x, y, w, h;
};

// The picture is the largest 4:3 rectangle centred in the window.
PictureArea AreaIn(int width, int height) {
    PictureArea a;
    if (width * 3 > height * 4) {
        a.h = height;
        a.w = (height * 4 + 1) / 3;
    } else {
        a.w = width;
        a.h = (width * 3 + 2) / 4;
    }
    a.x = (width - a.w) / 2;
    a.y = (height - a.h) / 2;
    return a;
}

// The window pixel at the middle of the display pixels of frame column c, row r.
void WindowPointOf(const PictureArea& a, int column, int row, int& x, int& y) {
    x = a.x + static_cast<int>((2L * column + 1) * a.w / (2 * 320));
    y = a.y + static_cast<int>((2L * row + 1) * a.h / (2 * 200));
}

// The colour of a palette entry as the saved picture gives it (8-bit levels).
uint32_t PaletteColour(const IndexedPng& png, int index) {
    const uint8_t* p = png.palette.data() + 3 * index;
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

// The saved frame with the mouse cross standing on it at (column, row), as the view loop draws it
// between its passes 2 and 3: both arms inverted (255 - v) at row * 320 + column modulo 65,536,
// addresses past the picture skipped, the centre inverted twice and so unchanged.
IndexedPng WithCross(IndexedPng png, int column, int row) {
    auto invert = [&](long c, long r) {
        const unsigned address = static_cast<unsigned>(r * 320 + c) & 0xFFFFu;
        if (address < 64000u) png.pixels[address] = static_cast<uint8_t>(255 - png.pixels[address]);
    };
    for (int i = -2; i <= 2; ++i) invert(column, row + i);
    for (int i = -2; i <= 2; ++i) invert(column + i, row);
    return png;
}

struct Comparison {
    long exact = 0, neighbour = 0, wrong = 0, checked = 0;
    long barPixels = 0, barNotBlack = 0;
};

// Compares each window pixel with the colour of the frame pixel it shows. At the boundary of two
// frame pixels either may be shown, so a neighbour's colour counts apart from a wrong one.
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
            const int col = static_cast<int>((2L * (x - a.x) + 1) * 320 / (2L * a.w));
            const int row = static_cast<int>((2L * (y - a.y) + 1) * 200 / (2L * a.h));
            ++c.checked;
            if (seen == PaletteColour(png, png.pixels[row * 320 + col])) {
                ++c.exact;
                continue;
            }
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

// The window shows the frame with the cross: every pixel in its place, a few at the boundaries of
// frame pixels from the neighbour, none of a colour that is not there.
void ExpectWindowShows(const Shot& shot, const IndexedPng& frame, int crossColumn, int crossRow) {
    const Comparison c = CompareWithFrame(shot, WithCross(frame, crossColumn, crossRow));
    EXPECT_EQ(c.wrong, 0) << "window pixels that show no nearby frame pixel's colour";
    EXPECT_GT(c.exact, c.checked * 97 / 100) << "too few window pixels show their own frame pixel";
    EXPECT_EQ(c.barNotBlack, 0) << "the bars beside the picture are not black";
}

long NotBlack(const Shot& shot) {
    long count = 0;
    for (uint32_t p : shot.pixels) count += p != 0;
    return count;
}

// Keeps a screenshot as a PNG when VELARO_WINDOW_SHOTS names a directory (for looking at them).
void KeepShot(const Shot& shot, const std::string& label) {
    const char* dir = std::getenv("VELARO_WINDOW_SHOTS");
    if (dir == nullptr || *dir == '\0') return;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" + label + ".png";
    for (char& ch : name)
        if (ch == '/') ch = '_';
    std::FILE* file = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
    if (file == nullptr) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pngInfo = png_create_info_struct(png);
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

// ---- the fixture: one virtual display and one viewer in its window per test ----------------------

struct Program {
    const char* name;
    const char* exe;
};

const Program Programs[] = {{"stereo", VELARO_STEREO_EXE}, {"mono", VELARO_MONO_EXE}};

std::string ProgramName(const ::testing::TestParamInfo<Program>& info) { return info.param.name; }

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class WindowFixture : public ::testing::Test {
protected:
    virtual const Program& TheProgram() const = 0;

    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed: the window is not tested";
        if (!XLibraryLoaded()) GTEST_SKIP() << "libX11 cannot be loaded: the window is not tested";
        dir_ = TempDirForTest();
        ASSERT_TRUE(display_.Start(dir_)) << "Xvfb did not start";
    }

    // Starts the program in the window and waits until its view loop runs.
    void StartViewer(std::vector<std::string> options = {"--scale", "2"}) {
        std::vector<std::string> argv = prefix_;
        argv.push_back(TheProgram().exe);
        // These tests derive the picture's place at 4:3 (AreaIn); square pixels, the default, are
        // window_aspect_test's.
        argv.push_back("--crt-aspect");
        argv.insert(argv.end(), options.begin(), options.end());
        if (!meshFile_.empty()) argv.push_back(meshFile_);
        AllowDesktopLibraryLeaks();
        ASSERT_TRUE(viewer_.Start(argv, InFolder(dir_, "viewer", display_.Name())));
        XConnection x(display_.Name());
        // Viewable only once a window manager, when there is one, has taken it: that may be slow.
        ASSERT_TRUE(WaitFor([&] { return (window_ = x.WindowOfProcess(viewer_.Pid())) != 0; }, Patience))
            << "no window appeared; stderr: " << viewer_.Err();
        // The title names the program and the scene (the box scene when standard input is empty or
        // the file is not found).
        const RunResult title = RunTool({"xdotool", "getwindowname", Id()}, display_.Name());
        const std::string expectedTitle = std::string("velaro-") + TheProgram().name + " \u2014 " + titleScene_;
        EXPECT_EQ(title.out, expectedTitle + "\n");
        // Desktops read the title from _NET_WM_NAME, which must carry it as UTF-8, dash included.
        std::string netName;
        EXPECT_TRUE(x.Utf8Text(window_, "_NET_WM_NAME", netName)) << "no UTF-8 title";
        EXPECT_EQ(netName, expectedTitle);
        ASSERT_TRUE(WaitFor([&] { return viewer_.Out().find("Recenter") != std::string::npos; }, Patience))
            << "the view loop did not start; stdout: " << viewer_.Out() << "\nstderr: " << viewer_.Err();
        if (windowManager_) {
            ASSERT_TRUE(WaitFor([&] { return x.ManagedByWindowManager(window_); }, Patience))
                << "the window manager did not take the window";
        }
        // The first frame stands in the window (rather than the start-up's text): the view loop waits
        // for input.
        const IndexedPng first = ScriptPicture("");
        ASSERT_TRUE(WaitFor(
            [&] {
                Shot shot;
                if (!x.Capture(window_, shot)) return false;
                const Comparison c = CompareWithFrame(shot, first);
                return c.exact > c.checked * 97 / 100;
            },
            Patience))
            << "the first frame did not appear";
        Settle();
        if (windowManager_) {
            // Keys go to the active window: ask for it until the window manager has made it so.
            ASSERT_TRUE(WaitFor(
                [&] {
                    if (x.ActiveWindow() == window_) return true;
                    RunTool({"xdotool", "windowactivate", Id()}, display_.Name());
                    return WaitFor([&] { return x.ActiveWindow() == window_; }, 1000);
                },
                Patience))
                << "the window did not become active";
        } else {
            Xdo({"windowfocus", "--sync", Id()});
        }
    }

    // Starts a window manager (openbox) on the display; false when there is none.
    bool StartWindowManager() {
        windowManager_ = display_.StartWindowManager(dir_);
        return windowManager_;
    }

    // In a sanitizer build the leak checker of the program ignores what D-Bus keeps for good when
    // no session bus answers (as on a bare virtual display); everything else still counts.
    void AllowDesktopLibraryLeaks() {
        // libX11 keeps a little of what it allocates to convert a title that is not plain ASCII (the
        // dash in "velaro-stereo \u2014 box scene") for the window manager.
        const std::string rules = WriteFileForTest(dir_ + "/leaks.supp", "leak:libdbus-1.so\nleak:libX11.so\n");
        const char* given = std::getenv("LSAN_OPTIONS");
        const std::string options = (given != nullptr && *given != '\0' ? std::string(given) + ":" : "") +
                                    "suppressions=" + rules;
        setenv("LSAN_OPTIONS", options.c_str(), 1);
        // The leak checker stops every thread of the program at its end to read their stacks; with the
        // window's threads (the GL driver's, SDL's, the frame's second one) it now and then crashes
        // itself doing so on a loaded machine ("Tracer caught signal 11"), which fails a run that did
        // nothing wrong. So the window programs end without it; memory errors still stop them, and
        // the same drawing, loading and saving paths are leak-checked by the script tests.
        if (AddressSanitizer) {
            const char* asan = std::getenv("ASAN_OPTIONS");
            const std::string flags = (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") + "detect_leaks=0";
            setenv("ASAN_OPTIONS", flags.c_str(), 1);
        }
    }

    std::string Id() const { return std::to_string(window_); }

    // One xdotool command line (commands may be chained, as xdotool allows).
    void Xdo(std::vector<std::string> words) {
        words.insert(words.begin(), "xdotool");
        const RunResult r = RunTool(words, display_.Name());
        ASSERT_EQ(r.exitCode, 0) << "xdotool failed: " << words[1];
    }

    void Pause(int ms = 300) { std::this_thread::sleep_for(milliseconds(ms)); }

    // Waits a moment, then until the window's picture stands still over three looks: the loop has
    // drawn what the input so far asked for and waits for more.
    void Settle() {
        Pause();
        XConnection x(display_.Name());
        Shot last, now;
        x.Capture(window_, last);
        int stillLooks = 0;
        const bool still = WaitFor(
            [&] {
                std::this_thread::sleep_for(milliseconds(100));
                x.Capture(window_, now);
                const bool same = now.pixels == last.pixels && !now.pixels.empty();
                stillLooks = same ? stillLooks + 1 : 0;
                last = now;
                return stillLooks >= 2;
            },
            Patience);
        EXPECT_TRUE(still) << "the picture does not settle";
    }

    // A screenshot once the window shows the frame with the cross at (column, row), or the last one
    // taken when it never does (the test's own checks then say what differs).
    Shot ScreenshotShowing(const std::string& label, const IndexedPng& frame, int column, int row) {
        XConnection x(display_.Name());
        const IndexedPng expected = WithCross(frame, column, row);
        Shot shot;
        WaitFor(
            [&] {
                if (!x.Capture(window_, shot)) return false;
                const Comparison c = CompareWithFrame(shot, expected);
                return c.wrong == 0 && c.barNotBlack == 0 && c.exact > c.checked * 97 / 100;
            },
            Patience);
        KeepShot(shot, label);
        return shot;
    }

    Shot Screenshot(const std::string& label) {
        XConnection x(display_.Name());
        Shot shot;
        EXPECT_TRUE(x.Capture(window_, shot));
        KeepShot(shot, label);
        return shot;
    }

    void WindowSize(int& width, int& height) {
        XConnection x(display_.Name());
        ASSERT_TRUE(x.Size(window_, width, height));
    }

    // Waits until the window has this place and size on the screen.
    bool WaitForPlacement(int left, int top, int width, int height) {
        XConnection x(display_.Name());
        return WaitFor(
            [&] {
                int px = -1, py = -1, w = 0, h = 0;
                return x.Position(window_, px, py) && x.Size(window_, w, h) && px == left && py == top &&
                       w == width && h == height;
            },
            Patience);
    }

    // Window coordinates (as strings for xdotool) of frame column c, row r at the window's size now.
    std::vector<std::string> At(int column, int row) {
        int width = 0, height = 0;
        WindowSize(width, height);
        int x, y;
        WindowPointOf(AreaIn(width, height), column, row, x, y);
        return {"mousemove", "--window", Id(), std::to_string(x), std::to_string(y)};
    }

    // Presses Print Screen (or another saving key) and reads the picture it saves under `name`.
    IndexedPng SaveWithKey(const std::string& key, const std::string& name) {
        Xdo({"key", key});
        IndexedPng png;
        const bool written = WaitFor(
            [&] { return viewer_.Out().find(name + "\n") != std::string::npos; }, Patience);
        EXPECT_TRUE(written) << key << " wrote no " << name << "; stdout: " << viewer_.Out();
        if (written) {
            EXPECT_TRUE(ReadIndexedPng(dir_ + "/" + name, png));
        }
        return png;
    }

    // The picture the script player makes of the same input.
    IndexedPng ScriptPicture(const std::string& script) {
        const std::string dir = TempDirForTest();
        WriteFileForTest(dir + "/input.txt", script + "save picture.png\n");
        std::vector<std::string> args = {"--script", dir + "/input.txt"};
        if (!meshFile_.empty()) args.push_back(meshFile_);
        const RunResult run = RunProgram(TheProgram().exe, args, "", dir);
        EXPECT_EQ(run.exitCode, exitCode_) << run.err;
        IndexedPng png;
        EXPECT_TRUE(ReadIndexedPng(dir + "/picture.png", png));
        return png;
    }

    void ExpectEndsWithZero() { ExpectEndsWith(0); }
    // Ends the viewer by Escape or by the close button, busy as it may be, expecting exit code 0.
    void EndWithEscapeOrClose(bool escape, XConnection& x) {
        if (escape) {
            // Until the window has the keyboard a key may go elsewhere: pressed again until it ends.
            int code = -1;
            EXPECT_TRUE(WaitFor(
                [&] {
                    Xdo({"windowfocus", "--sync", Id()});
                    Xdo({"key", "Escape"});
                    return (code = viewer_.Wait(1000)) != -1;
                },
                Patience));
            EXPECT_EQ(code, 0) << viewer_.Err();
        } else {
            ASSERT_TRUE(x.SendClose(window_));
            ExpectEndsWithZero();
        }
    }
    void ExpectEndsWith(int expected) {
        const int code = viewer_.Wait(Patience);
        EXPECT_EQ(code, expected) << "stderr: " << viewer_.Err();
    }

    // The mesh file the viewer is started on (none: the box scene), the scene its title names, and
    // the exit code its script runs end with.
    std::string meshFile_;
    std::string titleScene_ = "box scene";
    int exitCode_ = 0;
    std::vector<std::string> prefix_;  // a program that starts the viewer (prlimit ...), if any

    std::string dir_;
    VirtualDisplay display_;
    ChildProcess viewer_;
    unsigned long window_ = 0;
    bool windowManager_ = false;
};

void ExpectSamePicture(const IndexedPng& seen, const IndexedPng& expected) {
    ASSERT_EQ(seen.width, 320);
    ASSERT_EQ(seen.height, 200);
    ASSERT_EQ(expected.pixels.size(), seen.pixels.size());
    long differing = 0;
    for (size_t i = 0; i < seen.pixels.size(); ++i) differing += seen.pixels[i] != expected.pixels[i];
    EXPECT_EQ(differing, 0) << "pixels differ from the script player's picture";
    EXPECT_EQ(seen.palette, expected.palette);
}

// The frame a picture saved as the window shows it holds: the picture at the middle of each frame
// pixel's display pixels (nearest neighbour in a 4:3 area), its palette as it is.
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
            frame.pixels[r * 320 + c] = shown.pixels[static_cast<size_t>(y) * shown.width + x];
        }
    return frame;
}

// ---- tests --------------------------------------------------------------------------------------

// One program.
class WindowTest : public WindowFixture, public ::testing::WithParamInterface<Program> {
protected:
    const Program& TheProgram() const override { return GetParam(); }
};

TEST_P(WindowTest, OpensAtTheScaleAndShowsTheVisibleFrameAt4By3) {
    StartViewer({"--scale", "2"});
    int width = 0, height = 0;
    WindowSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // The cross stands at the pointer: in the top left corner, frame column 0, row 0.
    Xdo({"mousemove", "--window", Id(), "0", "0"});
    Settle();
    const IndexedPng frame = SaveWithKey("Print", "velaro-0001.png");
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.palette.size(), 256u * 3);
    const Shot shot = ScreenshotShowing("start", frame, 0, 0);
    EXPECT_GT(NotBlack(shot), shot.width * shot.height / 20) << "the picture is (nearly) all black";
    ExpectWindowShows(shot, frame, 0, 0);
    EXPECT_EQ(CompareWithFrame(shot, frame).barPixels, 0);  // 640 x 480 is 4:3 itself

    // A wide window: the picture keeps 4:3 between black bars, and the pointer mapping follows.
    Xdo({"windowsize", "--sync", Id(), "900", "400"});
    Settle();
    WindowSize(width, height);
    ASSERT_EQ(width, 900);
    ASSERT_EQ(height, 400);
    Xdo({"mousemove", "--window", Id(), "2", "0"});  // in the left bar: the cross is held at column 0
    Settle();
    const Shot wide = ScreenshotShowing("wide", frame, 0, 0);
    ExpectWindowShows(wide, frame, 0, 0);
    EXPECT_EQ(CompareWithFrame(wide, frame).barPixels, (900 - 533) * 400);

    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

// Whether the window shows the cross's arm pixels at (column, row) inverted: the window pixels in the
// middle of the arm's frame pixels that lie on the picture, compared with the frame's colours there.
// 1: every one inverted, 0: none, -1: mixed or not to be told (a pixel whose inverse looks alike).
int CrossShownAt(const Shot& shot, const IndexedPng& frame, int column, int row) {
    const PictureArea a = AreaIn(shot.width, shot.height);
    int inverted = 0, plain = 0;
    for (int i = -2; i <= 2; ++i)
        for (const auto& [c, r] : {std::pair<int, int>{column, row + i}, std::pair<int, int>{column + i, row}}) {
            if (i == 0 || c < 0 || c >= 320 || r < 0 || r >= 200) continue;  // the centre is inverted twice
            const uint8_t v = frame.pixels[r * 320 + c];
            const uint32_t normal = PaletteColour(frame, v), swapped = PaletteColour(frame, 255 - v);
            if (normal == swapped) continue;
            int x, y;
            WindowPointOf(a, c, r, x, y);
            const uint32_t seen = shot.At(x, y);
            inverted += seen == swapped;
            plain += seen == normal;
        }
    if (inverted > 0 && plain == 0) return 1;
    if (plain > 0 && inverted == 0) return 0;
    return -1;
}

TEST_P(WindowTest, CrossFollowsThePointerAndHidesOutsideTheWindow) {
    StartViewer();  // 640 x 480 at (320, 272) of the 1280 x 1024 screen: nothing moves it
    const IndexedPng frame = SaveWithKey("Print", "velaro-0001.png");
    ASSERT_EQ(frame.width, 320);
    struct Place {
        const char* label;
        bool inWindow;
        int x, y;
        int column, row;
    } places[] = {
        {"inside", true, 401, 121, 200, 50},  // column (2 x 401 + 1) x 320 / 1280, row (2 x 121 + 1) x 200 / 960
        {"corner", true, 0, 0, 0, 0},
        {"above-left", false, 2, 2, 0, 0},
        {"below-right", false, 1277, 1021, 319, 199},
        {"left", false, 2, 500, 0, 95},
        {"right", false, 1277, 300, 319, 11},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.label);
        // Into the window first, so that the pointer leaves it on the way out.
        Xdo({"mousemove", "--window", Id(), "320", "240"});
        Settle();
        if (p.inWindow)
            Xdo({"mousemove", "--window", Id(), std::to_string(p.x), std::to_string(p.y)});
        else
            Xdo({"mousemove", std::to_string(p.x), std::to_string(p.y)});
        Settle();
        if (p.inWindow) {
            const Shot shot = ScreenshotShowing(p.label, frame, p.column, p.row);
            ExpectWindowShows(shot, frame, p.column, p.row);
            EXPECT_EQ(CrossShownAt(shot, frame, p.column, p.row), 1);
        } else {
            // Away from the window, with no button held, the window shows the frame without the cross
            // (the mouse service still reports the nearest edge, where the cross would stand still).
            const Shot shot = Screenshot(p.label);
            ExpectWindowShows(shot, frame, p.column, p.row);
            EXPECT_EQ(CrossShownAt(shot, frame, p.column, p.row), 0);
        }
    }
    // A drag past the window keeps the cross, held at the edge.
    Xdo({"mousemove", "--window", Id(), "320", "240", "mousedown", "1"});
    Settle();
    Xdo({"mousemove", "2", "2"});
    Settle();
    const Shot dragged = Screenshot("dragged");
    Xdo({"mouseup", "1"});
    Settle();
    const IndexedPng turned = SaveWithKey("Print", "velaro-0002.png");
    EXPECT_EQ(CrossShownAt(dragged, turned, 0, 0), 1);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowTest, ScaleOptionSetsTheWindowSize) {
    for (int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        dir_ = TempDirForTest();
        StartViewer({"--scale", std::to_string(scale)});
        int width = 0, height = 0;
        WindowSize(width, height);
        EXPECT_EQ(width, 320 * scale);
        EXPECT_EQ(height, 240 * scale);
        Xdo({"key", "Escape"});
        ExpectEndsWithZero();
    }
}

TEST_P(WindowTest, ScaleLargerThanTheDesktopIsReducedToTheLargestThatFits) {
    // The virtual screen is 1280 x 1024: scale 4 (1280 x 960) is the largest that fits.
    const std::string program = std::string("velaro-") + TheProgram().name;
    for (const char* scale : {"16", "5"}) {
        SCOPED_TRACE(scale);
        dir_ = TempDirForTest();
        StartViewer({std::string("--scale=") + scale});
        int width = 0, height = 0;
        WindowSize(width, height);
        EXPECT_EQ(width, 1280);
        EXPECT_EQ(height, 960);
        EXPECT_EQ(viewer_.Err(), program + ": note: --scale " + scale +
                                     " does not fit the desktop (1280 x 1024): using --scale 4 (1280 x 960)\n");
        Xdo({"key", "Escape"});
        ExpectEndsWithZero();
    }
    // One that fits is kept, without a note.
    dir_ = TempDirForTest();
    StartViewer({"--scale", "4"});
    int width = 0, height = 0;
    WindowSize(width, height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 960);
    EXPECT_EQ(viewer_.Err(), "");
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

// A gesture with the real mouse or keyboard, and the same input written as a script (one key a line:
// a line's keys go into the 16-byte keyboard buffer at once).
struct Gesture {
    const char* name;
    // xdotool chains; "@c,r" is replaced by a mousemove to frame column c, row r.
    std::vector<std::vector<std::string>> steps;
    const char* script;
};

// The script line of the first view at the distance that wheel notches give: a tenth nearer for
// each notch away from the user, back by the same share for one towards the user (the distance kept
// as a float between notches, as the viewer keeps it).
std::string WheelView(std::initializer_list<int> notches) {
    float distance = 60.0f;
    for (int n : notches)
        distance = static_cast<float>(n > 0 ? distance * 0.9L : distance / 0.9L);
    char line[64];
    std::snprintf(line, sizeof line, "view 1 6 %.9g\n", static_cast<double>(distance));
    return line;
}
const std::string WheelNearer = WheelView({1, 1, 1, -1});
const std::string WheelFarther = WheelView({-1, -1});

const Gesture Gestures[] = {
    {"LeftDragTurnsTheObject",
     {{"@100,50", "mousedown", "1"}, {"@37,111"}, {"mouseup", "1"}},
     "mouse 100 50 1\nmouse 37 111 1\nmouse 37 111 0\n"},
    {"LeftDragPastTheWindowIsHeldAtTheEdge",
     {{"@200,150", "mousedown", "1"}, {"mousemove_relative", "--", "400", "300"}, {"mouseup", "1"}},
     "mouse 200 150 1\nmouse 319 199 1\nmouse 319 199 0\n"},
    {"RightButtonMovesTheLight",
     {{"@215,40", "mousedown", "3"}, {"mouseup", "3"}},
     "mouse 215 40 2\nmouse 215 40 0\n"},
    {"MiddleButtonMovesTheCentre",
     {{"@100,130", "mousedown", "2"}, {"mouseup", "2"}},
     "mouse 100 130 4\nmouse 100 130 0\n"},
    {"BothButtonsSetDistanceAndFocalLength",
     {{"@90,20", "mousedown", "1"}, {"mousedown", "3"}, {"mouseup", "3"}, {"mouseup", "1"}},
     "mouse 90 20 1\nmouse 90 20 3\nmouse 90 20 1\nmouse 90 20 0\n"},
    // Typed slower than the loop draws (one key a turn, a turn a refresh), so that the 16-byte
    // keyboard buffer never drops one.
    {"KeysArriveAsTheLoopReadsThem",
     {{"key", "--delay", "60", "Left", "Left", "Up", "Delete", "End", "minus", "minus", "slash", "1", "8", "3", "Right",
       "Home", "Next", "Down", "plus", "asterisk", "period", "period", "comma", "Prior", "Insert", "F1", "a",
       "Tab", "BackSpace", "Return"}},
     "key left\nkey left\nkey up\nkey del\nkey end\nkey -\nkey -\nkey /\nkey 1\nkey 8\nkey 3\nkey right\n"
     "key home\nkey pgdn\nkey down\nkey +\nkey *\nkey .\nkey .\nkey ,\nkey pgup\nkey ins\nkey scan:59\nkey a\n"
     "key code:9\nkey code:8\nkey enter\n"},
    {"KeypadWithNumLockOffNavigates",
     {{"key", "--delay", "60", "KP_Left", "KP_Up", "KP_Home", "KP_End", "KP_Delete", "KP_Next", "KP_Add", "KP_Subtract",
       "KP_Multiply", "KP_Divide"}},
     "key left\nkey up\nkey home\nkey end\nkey del\nkey pgdn\nkey +\nkey -\nkey *\nkey /\n"},
    // The wheel (X buttons 4 and 5): a notch away from the user a tenth of the distance nearer, one
    // towards the user as much farther.
    {"WheelChangesTheDistanceInProportion",
     {{"@160,100"}, {"click", "--repeat", "3", "--delay", "60", "4"}, {"click", "5"}},
     WheelNearer.c_str()},
    {"WheelTowardsTheUser",
     {{"@30,180"}, {"click", "--repeat", "2", "--delay", "60", "5"}},
     WheelFarther.c_str()},
    // With Num Lock on, the keypad's keys 1, 8, 9 and the decimal point (named here by their
    // Num Lock off meanings, which xdotool sends without Shift) give their digits.
    {"KeypadWithNumLockOnGivesDigits",
     {{"key", "--delay", "60", "Num_Lock", "KP_End", "KP_Up", "KP_Prior", "KP_Add", "KP_Delete", "Num_Lock"}},
     "key 1\nkey 8\nkey 9\nkey +\nkey .\n"},
};

// One gesture in one program.
class WindowGestureTest : public WindowFixture,
                          public ::testing::WithParamInterface<std::tuple<Program, int>> {
protected:
    const Program& TheProgram() const override { return std::get<0>(GetParam()); }
    const Gesture& TheGesture() const { return Gestures[std::get<1>(GetParam())]; }
};

std::string GestureName(const ::testing::TestParamInfo<std::tuple<Program, int>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + Gestures[std::get<1>(info.param)].name;
}

TEST_P(WindowGestureTest, ActsAsInTheScriptPlayer) {
    const Gesture& g = TheGesture();
    const IndexedPng firstView = ScriptPicture("");
    StartViewer();
    for (const std::vector<std::string>& step : g.steps) {
        std::vector<std::string> words;
        for (const std::string& w : step) {
            if (w[0] == '@') {
                int c = 0, r = 0;
                std::sscanf(w.c_str(), "@%d,%d", &c, &r);
                const std::vector<std::string> move = At(c, r);
                words.insert(words.end(), move.begin(), move.end());
            } else {
                words.push_back(w);
            }
        }
        Xdo(words);
        Settle();
    }
    Screenshot(g.name);
    const IndexedPng seen = SaveWithKey("Print", "velaro-0001.png");
    ExpectSamePicture(seen, ScriptPicture(g.script));
    // Every gesture here changes the picture.
    EXPECT_NE(seen.pixels, firstView.pixels);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowTest, HeldKeyRepeatsAsTheDesktopRepeatsIt) {
    StartViewer();
    Xdo({"keydown", "Left", "sleep", "1.5", "keyup", "Left"});
    Settle();
    const IndexedPng seen = SaveWithKey("Print", "velaro-0001.png");
    ASSERT_EQ(seen.width, 320);
    // The pictures after 1, 2, ... Left keys, from one script run.
    constexpr int MostKeys = 100;
    const std::string dir = TempDirForTest();
    std::string script;
    for (int n = 1; n <= MostKeys; ++n) script += "key left\nsave left" + std::to_string(n) + ".png\n";
    WriteFileForTest(dir + "/input.txt", script);
    ASSERT_EQ(RunProgram(TheProgram().exe, {"--script", dir + "/input.txt"}, "", dir).exitCode, 0);
    int matching = 0;
    for (int n = 1; n <= MostKeys && matching == 0; ++n) {
        IndexedPng after;
        ASSERT_TRUE(ReadIndexedPng(dir + "/left" + std::to_string(n) + ".png", after));
        if (after.pixels == seen.pixels) matching = n;
    }
    // The desktop's repeat (Xvfb: after 660 ms, 25 a second) gave the held key several times.
    EXPECT_GE(matching, 2) << "the held key did not repeat (0: no number of Left keys fits)";
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowTest, PrintScreenAndF12SaveNumberedPicturesWithoutReplacingFiles) {
    WriteFileForTest(dir_ + "/velaro-0001.png", "kept");
    StartViewer({});  // the default scale, 3
    const IndexedPng first = SaveWithKey("Print", "velaro-0002.png");
    const IndexedPng second = SaveWithKey("F12", "velaro-0003.png");
    EXPECT_EQ(ReadFileForTest(dir_ + "/velaro-0001.png"), "kept");
    EXPECT_EQ(first.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(first.bitDepth, 8);
    EXPECT_EQ(first.palette.size(), 256u * 3);
    // Both show the first view, without the cross: what the script player saves before any input.
    // Print Screen saves the frame, 320 x 200; F12 the picture as the window shows it, 960 x 720
    // at the default scale, indexed alike.
    const IndexedPng expected = ScriptPicture("");
    ExpectSamePicture(first, expected);
    EXPECT_EQ(second.width, 960);
    EXPECT_EQ(second.height, 720);
    EXPECT_EQ(second.colourType, PNG_COLOR_TYPE_PALETTE);
    ExpectSamePicture(FrameOfShownPicture(second), expected);
    // Each is announced with its full path.
    char* real = realpath(dir_.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string where(real);
    std::free(real);
    const std::string out = viewer_.Out();
    EXPECT_NE(out.find("\nSaved the picture as " + where + "/velaro-0002.png\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nSaved the picture as " + where + "/velaro-0003.png\n"), std::string::npos) << out;
    EXPECT_FALSE(FileExistsForTest(dir_ + "/velaro-0004.png"));
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowTest, EscapeCloseButtonAndSignalsEndWithZero) {
    StartViewer();
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();

    dir_ = TempDirForTest();
    StartViewer();
    XConnection x(display_.Name());
    ASSERT_TRUE(x.SendClose(window_));
    ExpectEndsWithZero();

    // A termination request, Ctrl+C and a hang-up (the terminal closed) alike.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        dir_ = TempDirForTest();
        StartViewer();
        viewer_.Signal(signal);
        ExpectEndsWithZero();
    }
}

TEST_P(WindowTest, TheWindowWorksInOneGigabyteOfAddressSpace) {
    if (!OnPath("prlimit")) GTEST_SKIP() << "prlimit is not installed";
    if (AddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
    prefix_ = {"prlimit", "--as=1073741824", "--"};
    StartViewer();
    EXPECT_GT(NotBlack(Screenshot("box-scene")), 1000) << "the boxes are drawn";
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

// The processes a program has started, from /proc.
std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; in >> child;) children.push_back(child);
    return children;
}

TEST_P(WindowTest, EscapeAndTheCloseButtonStopAnImportAtOnce) {
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int i = 0; i < 300000; ++i) text += "o p" + std::to_string(i) + "\nf 1 2 3\n";
    const std::string slow = WriteFileForTest(dir_ + "/slow.obj", text);  // minutes in the importer
    for (bool escape : {true, false}) {
        AllowDesktopLibraryLeaks();
        ASSERT_TRUE(viewer_.Start({TheProgram().exe, "--scale", "2", slow}, InFolder(dir_, "viewer", display_.Name())));
        XConnection x(display_.Name());
        ASSERT_TRUE(WaitFor([&] { return (window_ = x.WindowOfProcess(viewer_.Pid())) != 0; }, Patience));
        std::vector<pid_t> importer;
        ASSERT_TRUE(WaitFor([&] { return !(importer = ChildrenOf(viewer_.Pid())).empty(); }, Patience));
        std::string unexpected;
        // Once confined, the importer holds no X connection nor any other descriptor of the viewer:
        // only /dev/null (or the log, where a sanitizer build keeps standard error for its
        // reports), its pipe, the model it reads and the model's folder.
        EXPECT_TRUE(WaitFor(
            [&] {
                const std::string fds = "/proc/" + std::to_string(importer[0]) + "/fd";
                std::error_code error;
                std::filesystem::directory_iterator it(fds, error), end;
                if (error) return false;
                for (; it != end; it.increment(error)) {
                    const std::string to = std::filesystem::read_symlink(it->path(), error).string();
                    if (to != "/dev/null" && to.rfind("pipe:", 0) != 0 && to != slow && to != std::filesystem::path(slow).parent_path().string() &&
                        to != dir_ + "/viewer.err") {
                        unexpected = it->path().string() + " -> " + to;
                        return false;
                    }
                }
                return !error;
            },
            Patience))
            << "the importer keeps descriptors of the viewer: " << unexpected;
        // The window shows the import's console lines meanwhile.
        EXPECT_TRUE(WaitFor([&] { return viewer_.Out().find("Loading : ") != std::string::npos; }, Patience));
        Screenshot(escape ? "importing-escape" : "importing-close");
        EndWithEscapeOrClose(escape, x);
        EXPECT_EQ(viewer_.Err().find("cannot import"), std::string::npos) << viewer_.Err();
        EXPECT_FALSE(std::ifstream("/proc/" + std::to_string(importer[0]) + "/stat").good()) << "the importer is gone";
        dir_ = TempDirForTest();
    }
}

TEST_P(WindowTest, EscapeAndTheCloseButtonStopTheAsciiReaderOfAHugeFileAtOnce) {
    for (bool escape : {true, false}) {
        // A terabyte of zeros after one line: read through, it would take the reader minutes.
        const std::string huge = WriteFileForTest(dir_ + "/huge.asc", "Named object: \"A\"\n");
        std::filesystem::resize_file(huge, 1ull << 40);
        AllowDesktopLibraryLeaks();
        ASSERT_TRUE(viewer_.Start({TheProgram().exe, "--scale", "2", huge}, InFolder(dir_, "viewer", display_.Name())));
        XConnection x(display_.Name());
        ASSERT_TRUE(WaitFor([&] { return (window_ = x.WindowOfProcess(viewer_.Pid())) != 0; }, Patience));
        EXPECT_TRUE(WaitFor([&] { return viewer_.Out().find("Loading : ") != std::string::npos; }, Patience));
        EndWithEscapeOrClose(escape, x);
        EXPECT_EQ(viewer_.Err(), "");
        dir_ = TempDirForTest();
    }
}

TEST_P(WindowTest, TheTitleNamesTheFileAndAMissingOneEndsWithThree) {
    meshFile_ = std::string(VELARO_SOURCE_DIR) + "/samples/torus.obj";
    titleScene_ = "torus.obj";
    StartViewer();
    Xdo({"key", "Escape"});
    ExpectEndsWith(0);

    // A file that is not there: the box scene, named so, and exit code 3 after Escape.
    dir_ = TempDirForTest();
    meshFile_ = dir_ + "/missing.obj";
    titleScene_ = "box scene";
    exitCode_ = 3;
    StartViewer();
    Xdo({"key", "Escape"});
    ExpectEndsWith(3);
}

TEST_P(WindowTest, FullScreenTogglesAndThePointerMappingFollows) {
    if (!StartWindowManager()) GTEST_SKIP() << "no window manager (openbox) for full screen";
    StartViewer();
    Xdo({"key", "F11"});
    // Full screen is the window manager's doing: wait until it says so and the window covers the screen.
    {
        XConnection x(display_.Name());
        ASSERT_TRUE(WaitFor([&] { return x.FullScreen(window_); }, Patience)) << "no full screen";
    }
    ASSERT_TRUE(WaitForPlacement(0, 0, 1280, 1024)) << "full screen does not cover the screen";
    Settle();
    // The pointer in the black bar below the picture is held at the bottom row.
    Xdo({"mousemove", "--window", Id(), "700", "1020", "click", "1"});
    Settle();
    // F12: the window manager keeps Print Screen for itself, as desktops often do.
    // It saves at the window's scale (2 here), whatever the size of the full screen.
    const IndexedPng shown = SaveWithKey("F12", "velaro-0001.png");
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    const IndexedPng seen = FrameOfShownPicture(shown);
    const Shot full = ScreenshotShowing("fullscreen", seen, 175, 199);
    ExpectWindowShows(full, seen, 175, 199);  // column (2 x 700 + 1) x 320 / 2560
    EXPECT_EQ(CompareWithFrame(full, seen).barPixels, 2L * 32 * 1280);
    ExpectSamePicture(seen, ScriptPicture("mouse 175 199 1\nmouse 175 199 0\n"));

    Xdo({"key", "alt+Return"});
    int width = 0, height = 0;
    ASSERT_TRUE(WaitFor([&] { WindowSize(width, height); return width == 640 && height == 480; }, Patience))
        << "still " << width << " x " << height;
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

// ---- the window as a desktop viewer: drops, reading again, the window's own keys -----------------

// Drops files on the window as a file manager does (tests/support/xdnd_drop.py, through XDND); false when
// the window does not finish the drop.
bool DropOnWindow(const std::string& display, unsigned long window, const std::string& path) {
    const RunResult r = RunTool({"/usr/bin/python3", std::string(VELARO_SOURCE_DIR) + "/tests/support/xdnd_drop.py",
                                  std::to_string(window), path},
                                 display);
    return r.exitCode == 0;
}

// Pixels of the notices' text colour (8-bit 255, 255, 85) in the lower quarter of the window.
long NoticeTextPixels(const Shot& shot) {
    long count = 0;
    for (int y = shot.height * 3 / 4; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) count += shot.At(x, y) == 0xFFFF55u;
    return count;
}

bool DropSourceAvailable() {
    return RunTool({"/usr/bin/python3", "-c", "import Xlib"}, "").exitCode == 0;
}

// A small mesh in the 3D Studio ASCII format: one triangle, as large as `size`.
std::string TriangleMesh(int size) {
    const std::string s = std::to_string(size), m = std::to_string(-size);
    return "Named object: \"TRI\"\nTri-mesh, Vertices: 3     Faces: 1\nVertex list:\n"
           "Vertex 0: X: " + m + " Y: " + m + " Z: 0\nVertex 1: X: " + s + " Y: " + m + " Z: 0\n"
           "Vertex 2: X: 0 Y: " + s + " Z: " + s + "\nFace list:\nFace 0: A:0 B:1 C:2 AB:1 BC:1 CA:1\n";
}

TEST_P(WindowTest, ADroppedFileOpensInPlaceOfTheScene) {
    if (!DropSourceAvailable()) GTEST_SKIP() << "python3-xlib is not installed: no drop source";
    StartViewer();  // the box scene
    const IndexedPng boxes = SaveWithKey("Print", "velaro-0001.png");
    const std::string file = std::string(VELARO_SOURCE_DIR) + "/samples/icosphere.asc";
    ASSERT_TRUE(DropOnWindow(display_.Name(), window_, file)) << viewer_.Err();
    const std::string title = std::string("velaro-") + TheProgram().name + " \u2014 icosphere.asc\n";
    EXPECT_TRUE(WaitFor([&] { return RunTool({"xdotool", "getwindowname", Id()}, display_.Name()).out == title; },
                        Patience))
        << "the title does not name the dropped file";
    Settle();
    meshFile_ = file;
    const IndexedPng seen = SaveWithKey("Print", "velaro-0002.png");
    ExpectSamePicture(seen, ScriptPicture(""));  // the file's first view, as on the command line
    EXPECT_NE(seen.pixels, boxes.pixels);
    Screenshot("dropped");
    // Each scene gets the tables of its kind, as when named on the command line: a 100,000-face
    // torus dropped after the boxes keeps 65,534 faces, and a 3D Studio ASCII file of 5120 faces
    // dropped after it keeps the first 3200 of them.
    AscWriter rings(false);
    for (int i = 0; i < 5; ++i) rings.Object("Ring" + std::to_string(i), Torus(190, 65, 32, 16), AscLabels::Joined, "");
    const std::pair<std::string, std::string> larger[] = {
        {WriteFileForTest(dir_ + "/fine.stl", BinaryStl("Fine", InZUpAxes(OnGrid(FineTorus(250, 200))))), "fine.stl"},
        {WriteFileForTest(dir_ + "/rings.asc", rings.Finish()), "rings.asc"},
    };
    int saved = 2;
    for (const auto& [path, name] : larger) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(DropOnWindow(display_.Name(), window_, path)) << viewer_.Err();
        const std::string named = std::string("velaro-") + TheProgram().name + " \u2014 " + name + "\n";
        EXPECT_TRUE(WaitFor([&] { return RunTool({"xdotool", "getwindowname", Id()}, display_.Name()).out == named; },
                            Patience));
        Settle();
        meshFile_ = path;
        char shot[32];
        std::snprintf(shot, sizeof shot, "velaro-%04d.png", ++saved);
        ExpectSamePicture(SaveWithKey("Print", shot), ScriptPicture(""));
    }
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowTest, ADropThatCannotBeOpenedKeepsTheSceneAndSaysWhy) {
    if (!DropSourceAvailable()) GTEST_SKIP() << "python3-xlib is not installed: no drop source";
    meshFile_ = std::string(VELARO_SOURCE_DIR) + "/samples/torus.obj";
    titleScene_ = "torus.obj";
    StartViewer();
    Xdo({"key", "Left"});  // a view of its own, which the failed drops keep
    Settle();
    const IndexedPng before = SaveWithKey("Print", "velaro-0001.png");
    const std::string missing = dir_ + "/missing.asc";
    const std::string empty = WriteFileForTest(dir_ + "/empty.obj", "");
    // A picture and a text, which the ASCII reader would read as an empty scene, are refused.
    const std::string photo = WriteFileForTest(dir_ + "/photo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const std::string readme = WriteFileForTest(dir_ + "/README", "# A project\n\nSome words about it.\n");
    const std::string program = std::string("velaro-") + TheProgram().name + ": ";
    const std::pair<std::string, std::string> drops[] = {
        {missing, missing + ": cannot open it: no such file; still showing " + meshFile_ + "\n"},
        {dir_, dir_ + ": cannot open it: a directory; still showing " + meshFile_ + "\n"},
        {empty, empty + ": nothing to show; back to " + meshFile_ + "\n"},
        {photo, photo + ": looks like a PNG picture, not a mesh\n" + program + photo + ": nothing to show; back to " +
                    meshFile_ + "\n"},
        {readme, readme + ": looks like a text file, not a mesh\n" + program + readme + ": nothing to show; back to " +
                     meshFile_ + "\n"},
    };
    for (const auto& [path, said] : drops) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(DropOnWindow(display_.Name(), window_, path)) << viewer_.Err();
        EXPECT_TRUE(WaitFor([&] { return viewer_.Err().find(said) != std::string::npos; }, Patience))
            << viewer_.Err();
        if (path == missing) {
            // The reason stands in the window, over the picture, as a notice of text in a colour the
            // frame's palette does not hold, at the bottom of the picture; the frame is untouched.
            Shot shot;
            XConnection x(display_.Name());
            EXPECT_TRUE(WaitFor(
                [&] {
                    x.Capture(window_, shot);
                    return NoticeTextPixels(shot) > 200;
                },
                Patience))
                << "no notice in the window";
            KeepShot(shot, "notice");
            EXPECT_EQ(CompareWithFrame(shot, before).barNotBlack, 0);
            ExpectSamePicture(SaveWithKey("Print", "velaro-0002.png"), before);
        }
    }
    Settle();
    EXPECT_EQ(RunTool({"xdotool", "getwindowname", Id()}, display_.Name()).out,
              std::string("velaro-") + TheProgram().name + " \u2014 torus.obj\n");
    // The empty file, the picture and the text brought the scene back at its first view; the two
    // others changed nothing.
    ExpectSamePicture(SaveWithKey("Print", "velaro-0003.png"), ScriptPicture(""));
    ASSERT_TRUE(DropOnWindow(display_.Name(), window_, missing));
    Xdo({"key", "Left"});
    Settle();
    ExpectSamePicture(SaveWithKey("Print", "velaro-0004.png"), before);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowTest, F5AndWatchReadTheFileAgain) {
    meshFile_ = WriteFileForTest(dir_ + "/model.asc", TriangleMesh(40));
    titleScene_ = "model.asc";
    StartViewer({"--scale", "2", "--watch"});
    Xdo({"key", "Left"});
    Settle();
    const IndexedPng small = ScriptPicture("");
    // F5 after the file changed: the new mesh at its first view.
    WriteFileForTest(meshFile_, TriangleMesh(100));
    const IndexedPng large = ScriptPicture("");
    ASSERT_NE(large.pixels, small.pixels);
    Xdo({"key", "F5"});
    ASSERT_TRUE(WaitFor([&] { return viewer_.Err().find("reading again " + meshFile_) != std::string::npos; },
                        Patience))
        << viewer_.Err();
    Settle();
    ExpectSamePicture(SaveWithKey("Print", "velaro-0001.png"), large);
    // --watch: a change of the file alone reads it again, also one written under another name and
    // renamed over it, as editors save.
    const size_t before = viewer_.Err().size();
    WriteFileForTest(dir_ + "/model.asc.new", TriangleMesh(60));
    ASSERT_EQ(std::rename((dir_ + "/model.asc.new").c_str(), meshFile_.c_str()), 0);
    const IndexedPng middle = ScriptPicture("");
    ASSERT_TRUE(WaitFor([&] { return viewer_.Err().find("reading again", before) != std::string::npos; }, Patience))
        << viewer_.Err();
    Settle();
    ExpectSamePicture(SaveWithKey("Print", "velaro-0002.png"), middle);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowTest, F1ShowsTheHelpOverThePictureAndTakesItAwayAgain) {
    StartViewer({});  // the default scale, 3
    Xdo({"mousemove", "--window", Id(), "480", "360"});
    Settle();
    // Once the start's notice (no file given) has gone.
    const IndexedPng frame = ScriptPicture("");
    const Shot before = ScreenshotShowing("before", frame, 160, 100);
    ASSERT_EQ(CompareWithFrame(before, WithCross(frame, 160, 100)).wrong, 0) << "a notice or the help is shown";
    for (const char* closing : {"F1", "Left", "a"}) {
        SCOPED_TRACE(closing);
        Xdo({"key", "F1"});
        Settle();
        const Shot help = Screenshot(std::string("help-") + closing);
        // A page of white text on a dark band over the top of the picture.
        long white = 0, changed = 0;
        for (size_t i = 0; i < help.pixels.size(); ++i) {
            white += help.pixels[i] == 0xFFFFFFu;
            changed += help.pixels[i] != before.pixels[i];
        }
        EXPECT_GT(white, 5000) << "no help text";
        EXPECT_GT(changed, 20000);
        // F1, or any key, takes it away: the window is exactly as it was; the key does nothing else.
        Xdo({"key", closing});
        Settle();
        EXPECT_EQ(Screenshot(std::string("after-") + closing).pixels, before.pixels);
    }
    ExpectSamePicture(SaveWithKey("Print", "velaro-0001.png"), frame);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowTest, TheWindowsOwnKeysBringBackTheFirstViewAndFit) {
    // A 3D Studio ASCII file in its own units is not fitted; F3 fits it as --fit does, F2 brings
    // back the first view.
    meshFile_ = WriteFileForTest(dir_ + "/big.asc", TriangleMesh(900));
    titleScene_ = "big.asc";
    StartViewer();
    const IndexedPng first = ScriptPicture("");
    Xdo({"key", "--delay", "60", "Left", "Up", "minus"});
    Settle();
    const IndexedPng moved = SaveWithKey("Print", "velaro-0001.png");
    EXPECT_NE(moved.pixels, first.pixels);
    Xdo({"key", "F2"});
    Settle();
    ExpectSamePicture(SaveWithKey("Print", "velaro-0002.png"), first);
    Xdo({"key", "F3"});
    ASSERT_TRUE(WaitFor([&] { return viewer_.Err().find("fitting " + meshFile_) != std::string::npos; }, Patience));
    Settle();
    const std::string dir = TempDirForTest();
    WriteFileForTest(dir + "/s.txt", "save fitted.png\n");
    ASSERT_EQ(RunProgram(TheProgram().exe, {"--fit", "--script", dir + "/s.txt", meshFile_}, "", dir).exitCode, 0);
    IndexedPng fitted;
    ASSERT_TRUE(ReadIndexedPng(dir + "/fitted.png", fitted));
    EXPECT_NE(fitted.pixels, first.pixels);
    ExpectSamePicture(SaveWithKey("Print", "velaro-0003.png"), fitted);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowTest, F2BringsBackTheEyeStepTheCommandLineGave) {
    if (std::string(TheProgram().name) != "stereo") GTEST_SKIP() << "velaro-mono has no eye step";
    meshFile_ = std::string(VELARO_SOURCE_DIR) + "/samples/torus.asc";
    titleScene_ = "torus.asc";
    StartViewer({"--scale", "2", "--eye-step", "3"});
    // Eye step 3 at start: what the default start gives after two full stops.
    const IndexedPng first = SaveWithKey("Print", "velaro-0001.png");
    ExpectSamePicture(first, ScriptPicture("key . .\n"));
    Xdo({"key", "--delay", "60", "period", "period"});
    Settle();
    EXPECT_NE(SaveWithKey("Print", "velaro-0002.png").pixels, first.pixels);
    Xdo({"key", "F2"});
    Settle();
    ExpectSamePicture(SaveWithKey("Print", "velaro-0003.png"), first);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowTest, ADesktopStartWithoutAFileShowsTheBoxesAndSaysAFileCanBeDropped) {
    StartViewer();  // standard input is /dev/null, as from a desktop menu
    Shot shot;
    XConnection x(display_.Name());
    EXPECT_TRUE(WaitFor(
        [&] {
            x.Capture(window_, shot);
            return NoticeTextPixels(shot) > 200;
        },
        Patience))
        << "no notice in the window";
    KeepShot(shot, "notice");
    EXPECT_EQ(viewer_.Out().find("Type ENTER"), std::string::npos) << "the prompt was shown";
    ExpectSamePicture(SaveWithKey("Print", "velaro-0001.png"), ScriptPicture(""));  // the box scene
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

TEST_P(WindowTest, TheDesktopFindsTheWindowByNameAndShowsItsIcon) {
    StartViewer();
    // Tools that read WM_NAME (xdotool search and getwindowname, window lists) find it by name.
    const RunResult found = RunTool({"xdotool", "search", "--name", "velaro"}, display_.Name());
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_NE(("\n" + found.out).find("\n" + Id() + "\n"), std::string::npos) << found.out;
    std::string wmName;
    XConnection x(display_.Name());
    EXPECT_TRUE(x.Utf8Text(window_, "WM_NAME", wmName)) << "WM_NAME is not UTF8_STRING";
    EXPECT_EQ(wmName, std::string("velaro-") + TheProgram().name + " \u2014 box scene");
    // The program's own icon: 64 x 64, not blank, with the box scene's colours in it.
    int width = 0, height = 0;
    std::vector<uint32_t> icon;
    ASSERT_TRUE(x.Icon(window_, width, height, icon)) << "no icon";
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
    long opaqueColour = 0;
    for (uint32_t p : icon) opaqueColour += (p >> 24) == 0xFF && (p & 0xFFFFFF) != 0;
    EXPECT_GT(opaqueColour, 64 * 64 / 10);
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowTest, ::testing::ValuesIn(Programs), ProgramName);
INSTANTIATE_TEST_SUITE_P(Programs, WindowGestureTest,
                         ::testing::Combine(::testing::ValuesIn(Programs),
                                            ::testing::Range(0, static_cast<int>(std::size(Gestures)))),
                         GestureName);

}  // namespace
