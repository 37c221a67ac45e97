// The window end to end: both programs under a virtual X server of their own, driven by real X input
// events (xdotool), checked through screenshots of the window and the pictures Print Screen saves;
// here the window itself: its size, the picture in it, the cross, full screen, its answers to sync
// requests, saving, and how it ends.
#include <png.h>
#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/window_programs.h"

namespace {

class WindowTest : public ProgramWindowTest {};

TEST_P(WindowTest, OpensAtTheScaleAndShowsTheVisibleFrameAt4By3) {
    StartViewer({"--scale", "2"});
    int width = 0, height = 0;
    WindowSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // The cross stands at the pointer: in the top left corner, frame column 0, row 0.
    Xdo({"mousemove", "--window", Id(), "0", "0"});
    const Shot shot = ScreenshotWithoutNotices("start");
    const IndexedPng frame = SaveWithKey("Print", "velaro-0001.png");
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.palette.size(), 256u * 3);
    EXPECT_GT(NotBlack(shot), shot.width * shot.height / 20) << "the picture is (nearly) all black";
    ExpectWindowShows(shot, frame, 0, 0);
    EXPECT_EQ(CompareWithFrame(shot, frame).barPixels, 0);  // 640 x 480 is 4:3 itself

    // A wide window: the picture keeps 4:3 between black bars, and the pointer mapping follows.
    Xdo({"windowsize", "--sync", Id(), "900", "400"});
    WindowSize(width, height);
    ASSERT_EQ(width, 900);
    ASSERT_EQ(height, 400);
    Xdo({"mousemove", "--window", Id(), "2", "0"});  // in the left bar: the cross is held at column 0
    const Shot wide = ScreenshotWithoutNotices("wide");
    ExpectWindowShows(wide, frame, 0, 0);
    EXPECT_EQ(CompareWithFrame(wide, frame).barPixels, (900 - 533) * 400);

    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
}

// The window tells a window manager when it has drawn what it was given: it takes part in the sync
// requests of window managers beside closing and pings, and sets its counter to the number a request
// gives (all 64 bits of it) only once the picture the events before it asked for is presented.
TEST_P(WindowTest, AnswersASyncRequestOnceWhatCameBeforeIsDrawn) {
    meshFile_ = std::string(VELARO_SOURCE_DIR) + "/samples/torus.asc";  // a file: no notice at the start
    titleScene_ = "torus.asc";
    StartViewer();
    XConnection x(display_.Name());
    EXPECT_TRUE(x.HasProtocol(window_, "_NET_WM_SYNC_REQUEST"));
    EXPECT_TRUE(x.HasProtocol(window_, "WM_DELETE_WINDOW"));
    Xdo({"mousemove", "--window", Id(), "0", "0"});  // the cross at column 0, row 0, whatever the size
    const IndexedPng first = ScriptPicture(""), turned = ScriptPicture("key left\n");
    struct Step {
        std::vector<std::string> input;
        int width, height;
        const IndexedPng& frame;
    } steps[] = {
        {{"windowsize", "--sync", Id(), "900", "400"}, 900, 400, first},
        {{"windowsize", "--sync", Id(), "400", "700"}, 400, 700, first},
        {{"key", "Left"}, 400, 700, turned},
        {{"windowsize", "--sync", Id(), "640", "480"}, 640, 480, turned},
    };
    int64_t number = (int64_t{3} << 32) + 7;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.input[0] + " " + std::to_string(step.width) + " x " + std::to_string(step.height));
        Xdo(step.input);
        ASSERT_TRUE(x.RequestSync(window_, ++number));
        int64_t counter = 0;
        ASSERT_TRUE(WaitFor([&] { return x.SyncCounter(window_, counter) && counter == number; }))
            << "the counter is " << counter << ", not " << number;
        // Answered: the window shows it now, without waiting for anything more.
        Shot shot;
        ASSERT_TRUE(x.Capture(window_, shot));
        KeepShot(shot, std::to_string(step.width) + "x" + std::to_string(step.height));
        ASSERT_EQ(shot.width, step.width);
        ASSERT_EQ(shot.height, step.height);
        ExpectWindowShows(shot, step.frame, 0, 0);
    }
    Xdo({"key", "Escape"});
    ExpectEndsWithZero();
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
        const Shot shot = ScreenshotWithoutNotices(p.label);
        ExpectWindowShows(shot, frame, p.column, p.row);
        // Away from the window, with no button held, the window shows the frame without the cross
        // (the mouse service still reports the nearest edge, where the cross would stand still).
        EXPECT_EQ(CrossShownAt(shot, frame, p.column, p.row), p.inWindow ? 1 : 0);
    }
    // A drag past the window keeps the cross, held at the edge.
    Xdo({"mousemove", "--window", Id(), "320", "240", "mousedown", "1"});
    Settle();
    Xdo({"mousemove", "2", "2"});
    const Shot dragged = Screenshot("dragged");
    Xdo({"mouseup", "1"});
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

TEST_P(WindowTest, FullScreenTogglesAndThePointerMappingFollows) {
    if (!StartWindowManager()) GTEST_SKIP() << "no window manager (openbox) for full screen";
    StartViewer();
    Xdo({"key", "F11"});
    // Full screen is the window manager's doing: wait until it says so and the window covers the
    // screen, then until the window has drawn the picture at that size.
    {
        XConnection x(display_.Name());
        ASSERT_TRUE(WaitFor([&] { return x.FullScreen(window_); })) << "no full screen";
    }
    ASSERT_TRUE(WaitForPlacement(0, 0, 1280, 1024)) << "full screen does not cover the screen";
    Settle();
    // The pointer in the black bar below the picture is held at the bottom row.
    Xdo({"mousemove", "--window", Id(), "700", "1020", "click", "1"});
    const Shot full = ScreenshotWithoutNotices("fullscreen");
    // F12: the window manager keeps Print Screen for itself, as desktops often do.
    // It saves at the window's scale (2 here), whatever the size of the full screen.
    const IndexedPng shown = SaveWithKey("F12", "velaro-0001.png");
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    const IndexedPng seen = FrameOfShownPicture(shown);
    ExpectWindowShows(full, seen, 175, 199);  // column (2 x 700 + 1) x 320 / 2560
    EXPECT_EQ(CompareWithFrame(full, seen).barPixels, 2L * 32 * 1280);
    ExpectSamePicture(seen, ScriptPicture("mouse 175 199 1\nmouse 175 199 0\n"));

    Xdo({"key", "alt+Return"});
    int width = 0, height = 0;
    ASSERT_TRUE(WaitFor([&] { WindowSize(width, height); return width == 640 && height == 480; }))
        << "still " << width << " x " << height;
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
        ASSERT_TRUE(WaitFor([&] { return (window_ = x.WindowOfProcess(viewer_.Pid())) != 0; }));
        std::vector<pid_t> importer;
        ASSERT_TRUE(WaitFor([&] { return !(importer = ChildrenOf(viewer_.Pid())).empty(); }));
        std::string unexpected;
        // Once confined, the importer holds no X connection nor any other descriptor of the viewer:
        // only /dev/null (or the log, where a sanitizer build keeps standard error for its
        // reports), its pipe, the model it reads and the model's folder.
        EXPECT_TRUE(WaitFor([&] {
            const std::string fds = "/proc/" + std::to_string(importer[0]) + "/fd";
            std::error_code error;
            std::filesystem::directory_iterator it(fds, error), end;
            if (error) return false;
            for (; it != end; it.increment(error)) {
                const std::string to = std::filesystem::read_symlink(it->path(), error).string();
                if (to != "/dev/null" && to.rfind("pipe:", 0) != 0 && to != slow &&
                    to != std::filesystem::path(slow).parent_path().string() && to != dir_ + "/viewer.err") {
                    unexpected = it->path().string() + " -> " + to;
                    return false;
                }
            }
            return !error;
        })) << "the importer keeps descriptors of the viewer: " << unexpected;
        // The window shows the import's console lines meanwhile.
        EXPECT_TRUE(WaitFor([&] { return viewer_.Out().find("Loading : ") != std::string::npos; }));
        Capture(escape ? "importing-escape" : "importing-close");
        EndWithEscapeOrClose(escape);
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
        ASSERT_TRUE(WaitFor([&] { return (window_ = x.WindowOfProcess(viewer_.Pid())) != 0; }));
        EXPECT_TRUE(WaitFor([&] { return viewer_.Out().find("Loading : ") != std::string::npos; }));
        EndWithEscapeOrClose(escape);
        EXPECT_EQ(viewer_.Err(), "");
        dir_ = TempDirForTest();
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowTest, ::testing::ValuesIn(Programs), ProgramName);

}  // namespace
