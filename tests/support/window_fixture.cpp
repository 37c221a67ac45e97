// The window tests' fixture: the viewer started in its window, input sent, its answers awaited.
#include "tests/support/window_fixture.h"

#include <cstdlib>

void WindowFixture::SetUp() {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed: the window is not tested";
    if (!XLibraryLoaded()) GTEST_SKIP() << "libX11 or libXext cannot be loaded: the window is not tested";
    dir_ = TempDirForTest();
    ASSERT_TRUE(display_.Start(dir_)) << "Xvfb did not start";
}

void WindowFixture::StartViewer(std::vector<std::string> options) {
    const IndexedPng first = ScriptPicture("");
    std::vector<std::string> argv = prefix_;
    argv.push_back(TheProgram().exe);
    // These tests derive the picture's place at 4:3 (AreaIn); square pixels, the default, are
    // window_pixel_shape_test's.
    argv.push_back("--crt-aspect");
    argv.insert(argv.end(), options.begin(), options.end());
    if (!meshFile_.empty()) argv.push_back(meshFile_);
    AllowDesktopLibraryLeaks();
    ASSERT_TRUE(viewer_.Start(argv, InFolder(dir_, "viewer", display_.Name())));
    XConnection x(display_.Name());
    // Viewable only once a window manager, when there is one, has taken it: that may be slow.
    ASSERT_TRUE(WaitFor([&] { return (window_ = x.WindowOfProcess(viewer_.Pid())) != 0; }))
        << "no window appeared; stderr: " << viewer_.Err();
    // The first frame stands in the window (rather than the start-up's text). The window is looked at
    // from its first moments on: a notice given at the start is shown from the first picture the
    // window presents, the start-up's text perhaps, for a few seconds.
    Shot shot;
    startNoticeSeen_ = false;
    ASSERT_TRUE(WaitFor([&] {
        if (!x.Capture(window_, shot)) return false;
        startNoticeSeen_ = startNoticeSeen_ || NoticeTextPixels(shot) > 200;
        const Comparison c = CompareWithFrame(shot, first);
        return c.exact > c.checked * 97 / 100;
    })) << "the first frame did not appear; stderr: " << viewer_.Err();
    // The title names the program and the scene (the box scene when standard input is empty or the
    // file is not found). Tools read WM_NAME, written as UTF-8 after SDL's own, and desktops
    // _NET_WM_NAME, which must carry it as UTF-8 too, dash included.
    const std::string expectedTitle = std::string("velaro-") + TheProgram().name + " \u2014 " + titleScene_;
    std::string wmName, netName;
    EXPECT_TRUE(WaitFor([&] { return x.Utf8Text(window_, "WM_NAME", wmName) && wmName == expectedTitle; }))
        << "the title is not " << expectedTitle << " but " << wmName;
    EXPECT_EQ(Title(), expectedTitle + "\n");
    EXPECT_TRUE(x.Utf8Text(window_, "_NET_WM_NAME", netName)) << "no UTF-8 title";
    EXPECT_EQ(netName, expectedTitle);
    ASSERT_TRUE(WaitFor([&] { return viewer_.Out().find("Recenter") != std::string::npos; }))
        << "the view loop did not start; stdout: " << viewer_.Out() << "\nstderr: " << viewer_.Err();
    if (windowManager_) {
        ASSERT_TRUE(WaitFor([&] { return x.ManagedByWindowManager(window_); }))
            << "the window manager did not take the window";
    }
    Settle();
    if (windowManager_) {
        // Keys go to the active window: the window manager makes it so when asked.
        Xdo({"windowactivate", Id()});
        ASSERT_TRUE(WaitFor([&] { return x.ActiveWindow() == window_; })) << "the window did not become active";
    } else {
        Xdo({"windowfocus", "--sync", Id()});
    }
}

bool WindowFixture::StartWindowManager() {
    windowManager_ = display_.StartWindowManager(dir_);
    return windowManager_;
}

void WindowFixture::AllowDesktopLibraryLeaks() {
    // D-Bus keeps for good what it allocated when no session bus answers (as on a bare virtual
    // display), and libX11 a little of what it allocates to convert a title that is not plain ASCII
    // (the dash in "velaro-stereo \u2014 box scene") for the window manager; everything else counts.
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

void WindowFixture::Xdo(std::vector<std::string> words) {
    words.insert(words.begin(), "xdotool");
    const RunResult r = RunTool(words, display_.Name());
    ASSERT_EQ(r.exitCode, 0) << "xdotool failed: " << words[1];
}

void WindowFixture::Settle() {
    // xdotool has ended, so the X server has taken its input: the request comes after it. A number
    // above the counter's value now, whoever asked before.
    XConnection x(display_.Name());
    int64_t counter = 0;
    ASSERT_TRUE(x.SyncCounter(window_, counter)) << "the window has no sync counter";
    const int64_t number = counter + 1;
    ASSERT_TRUE(x.RequestSync(window_, number));
    ASSERT_TRUE(WaitFor([&] { return x.SyncCounter(window_, counter) && counter == number; }))
        << "the window did not answer the sync request " << number << " (its counter: " << counter
        << "); stderr: " << viewer_.Err();
}

Shot WindowFixture::Capture(const std::string& label) {
    XConnection x(display_.Name());
    Shot shot;
    EXPECT_TRUE(x.Capture(window_, shot));
    KeepShot(shot, label);
    return shot;
}

Shot WindowFixture::Screenshot(const std::string& label) {
    Settle();
    return Capture(label);
}

Shot WindowFixture::ScreenshotWithoutNotices(const std::string& label) {
    Settle();
    XConnection x(display_.Name());
    Shot shot;
    EXPECT_TRUE(WaitFor([&] { return x.Capture(window_, shot) && !NoticeShown(shot); }))
        << "a notice stays in the window";
    KeepShot(shot, label);
    return shot;
}

void WindowFixture::WindowSize(int& width, int& height) {
    XConnection x(display_.Name());
    ASSERT_TRUE(x.Size(window_, width, height));
}

bool WindowFixture::WaitForPlacement(int left, int top, int width, int height) {
    XConnection x(display_.Name());
    return WaitFor([&] {
        int px = -1, py = -1, w = 0, h = 0;
        return x.Position(window_, px, py) && x.Size(window_, w, h) && px == left && py == top && w == width &&
               h == height;
    });
}

std::string WindowFixture::Title() { return RunTool({"xdotool", "getwindowname", Id()}, display_.Name()).out; }

std::vector<std::string> WindowFixture::At(int column, int row) {
    int width = 0, height = 0;
    WindowSize(width, height);
    int x, y;
    WindowPointOf(AreaIn(width, height), column, row, x, y);
    return {"mousemove", "--window", Id(), std::to_string(x), std::to_string(y)};
}

IndexedPng WindowFixture::SaveWithKey(const std::string& key, const std::string& name) {
    // The key saves the frame as it is when the window takes the key: after what came before is drawn.
    Settle();
    Xdo({"key", key});
    IndexedPng png;
    const bool written = WaitFor([&] { return viewer_.Out().find(name + "\n") != std::string::npos; });
    EXPECT_TRUE(written) << key << " wrote no " << name << "; stdout: " << viewer_.Out();
    if (written) {
        EXPECT_TRUE(ReadIndexedPng(dir_ + "/" + name, png));
    }
    return png;
}

IndexedPng WindowFixture::ScriptPicture(const std::string& script) {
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

void WindowFixture::ExpectEndsWith(int expected) {
    const int code = viewer_.Wait(Patience);
    EXPECT_EQ(code, expected) << "stderr: " << viewer_.Err();
}

void WindowFixture::EndWithEscapeOrClose(bool escape) {
    if (escape) {
        Xdo({"windowfocus", "--sync", Id()});
        Xdo({"key", "Escape"});
    } else {
        XConnection x(display_.Name());
        ASSERT_TRUE(x.SendClose(window_));
    }
    ExpectEndsWithZero();
}

bool DropOnWindow(const std::string& display, unsigned long window, const std::string& path) {
    const RunResult r = RunTool({"/usr/bin/python3", std::string(VELARO_SOURCE_DIR) + "/tests/support/xdnd_drop.py",
                                 std::to_string(window), path},
                                display, 2 * Patience);  // past the script's own minute
    return r.exitCode == 0;
}

bool DropSourceAvailable() { return RunTool({"/usr/bin/python3", "-c", "import Xlib"}, "").exitCode == 0; }

std::string TriangleMesh(int size) {
    const std::string s = std::to_string(size), m = std::to_string(-size);
    return "Named object: \"TRI\"\nTri-mesh, Vertices: 3     Faces: 1\nVertex list:\n"
           "Vertex 0: X: " + m + " Y: " + m + " Z: 0\nVertex 1: X: " + s + " Y: " + m + " Z: 0\n"
           "Vertex 2: X: 0 Y: " + s + " Z: " + s + "\nFace list:\nFace 0: A:0 B:1 C:2 AB:1 BC:1 CA:1\n";
}
