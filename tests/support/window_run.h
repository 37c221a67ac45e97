// One viewer in a window on a virtual X server of its own, for the window tests that need no more than
// keys, the title, the pictures Print Screen saves and screenshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_connection.h"

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed: the window is not tested";
        if (!XLibraryLoaded()) GTEST_SKIP() << "libX11 cannot be loaded: the window is not tested";
        dir_ = TempDirForTest();
        ASSERT_TRUE(display_.Start(dir_)) << "Xvfb did not start";
    }

    // Starts exe with the arguments in its window (in the test's folder) and waits until its view loop
    // has drawn the first frame and the window has the keyboard.
    void Start(const std::string& exe, const std::vector<std::string>& args) {
        AllowDesktopLibraryLeaks();
        std::vector<std::string> argv{exe};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_TRUE(viewer_.Start(argv, InFolder(dir_, "viewer", display_.Name())));
        XConnection x(display_.Name());
        ASSERT_TRUE(WaitFor([&] { return (window_ = x.WindowOfProcess(viewer_.Pid())) != 0; }))
            << "no window appeared; stderr: " << viewer_.Err();
        ASSERT_TRUE(WaitFor([&] { return Builds() >= 1; })) << "the view loop did not start: " << viewer_.Err();
        Xdo({"windowfocus", "--sync", Id()});
    }

    std::string Id() const { return std::to_string(window_); }

    // In a sanitizer build: what D-Bus and libX11 keep for good on a bare virtual display is no leak
    // of ours, and the window programs end without the leak checker (whose pass over the window's
    // threads crashes now and then on a loaded machine); memory errors still stop them.
    void AllowDesktopLibraryLeaks() {
#if defined(__SANITIZE_ADDRESS__)
        const std::string rules = WriteFileForTest(dir_ + "/leaks.supp", "leak:libdbus-1.so\nleak:libX11.so\n");
        const char* given = std::getenv("LSAN_OPTIONS");
        setenv("LSAN_OPTIONS",
               ((given != nullptr && *given != '\0' ? std::string(given) + ":" : "") + "suppressions=" + rules).c_str(), 1);
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", ((asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") + "detect_leaks=0").c_str(), 1);
#endif
    }

    void Xdo(std::vector<std::string> words) {
        words.insert(words.begin(), "xdotool");
        ASSERT_EQ(RunTool(words, display_.Name()).exitCode, 0) << "xdotool failed: " << words[1];
    }

    std::string Title() { return RunTool({"xdotool", "getwindowname", Id()}, display_.Name()).out; }

    // How many times a scene has been built (the start-up's and every reading since).
    int Builds() const {
        const std::string out = viewer_.Out();
        int n = 0;
        for (size_t at = out.find("Recenter"); at != std::string::npos; at = out.find("Recenter", at + 1)) ++n;
        return n;
    }

    // Presses Print Screen and reads the picture it saved (the visible frame).
    IndexedPng PrintScreen() {
        const std::string name = "velaro-" + Numbered(++saved_) + ".png";
        Xdo({"key", "Print"});
        IndexedPng png;
        EXPECT_TRUE(WaitFor([&] { return viewer_.Out().find(name + "\n") != std::string::npos; }))
            << "Print Screen saved no " << name << "; stdout: " << viewer_.Out();
        EXPECT_TRUE(ReadIndexedPng(dir_ + "/" + name, png));
        return png;
    }

    // True once the window's visible frame is the expected picture (looked at by Print Screen until it
    // is, or until the patience is over).
    bool Shows(const IndexedPng& expected) {
        return WaitFor([&] { return PrintScreen().pixels == expected.pixels; });
    }

    // True once standard error holds `text` after its first `from` characters.
    bool Says(const std::string& text, size_t from = 0) {
        return WaitFor([&] { return viewer_.Err().find(text, from) != std::string::npos; });
    }

    void EndsWithZero() {
        Xdo({"key", "Escape"});
        EXPECT_EQ(viewer_.Wait(Patience), 0) << "stderr: " << viewer_.Err();
    }

    std::string dir_;
    VirtualDisplay display_;
    ChildProcess viewer_;
    unsigned long window_ = 0;

private:
    static std::string Numbered(int n) {
        std::string s = std::to_string(n);
        return std::string(4 - s.size(), '0') + s;
    }
    int saved_ = 0;
};

// The picture the script player makes of `file` at its first view.
inline IndexedPng FirstViewPicture(const std::string& exe, const std::string& file) {
    const std::string dir = TempDirForTest();
    WriteFileForTest(dir + "/input.txt", "save picture.png\n");
    const RunResult run = RunProgram(exe, {"--script", dir + "/input.txt", file}, "", dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    IndexedPng png;
    EXPECT_TRUE(ReadIndexedPng(dir + "/picture.png", png));
    return png;
}
