// The window tests' fixture: one virtual display and one viewer in its window per test, driven by
// real X input events (xdotool), waited for through the window's answers to sync requests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"
#include "tests/support/virtual_display.h"
#include "tests/support/window_pictures.h"
#include "tests/support/x_connection.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif

// One of the programs, by its short name ("stereo") and its path.
struct Program {
    const char* name;
    const char* exe;
};

inline std::string ProgramName(const ::testing::TestParamInfo<Program>& info) { return info.param.name; }
inline void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class WindowFixture : public ::testing::Test {
protected:
    virtual const Program& TheProgram() const = 0;

    // Skips the test without Xvfb, xdotool or the X libraries; starts the display otherwise.
    void SetUp() override;

    // Starts the program in the window and waits until its view loop shows the first frame, has drawn
    // everything and the window has the keyboard.
    void StartViewer(std::vector<std::string> options = {"--scale", "2"});

    // Starts a window manager (openbox) on the display; false when there is none.
    bool StartWindowManager();

    // In a sanitizer build the leak checker of the program ignores what the desktop libraries keep
    // for good; the window programs end without it (see the definition).
    void AllowDesktopLibraryLeaks();

    std::string Id() const { return std::to_string(window_); }

    // One xdotool command line (commands may be chained, as xdotool allows).
    void Xdo(std::vector<std::string> words);

    // Waits until the viewer has drawn everything the input so far asked for and waits for more. The
    // window is sent a sync request after that input; X hands a client its events in order, and the
    // window answers only once the view loop has nothing left to act on and the picture is presented.
    void Settle();

    // Once settled: a screenshot of the window.
    Shot Screenshot(const std::string& label);
    // Once settled and the window's notices have gone (after a few seconds on the window's own clock):
    // a screenshot of the picture alone.
    Shot ScreenshotWithoutNotices(const std::string& label);
    // A screenshot now, whatever the viewer is doing.
    Shot Capture(const std::string& label);

    void WindowSize(int& width, int& height);
    // Waits until the window has this place and size on the screen.
    bool WaitForPlacement(int left, int top, int width, int height);
    // The window's name as tools read it (xdotool getwindowname), with its newline.
    std::string Title();

    // The xdotool words that move the pointer to frame column c, row r at the window's size now.
    std::vector<std::string> At(int column, int row);

    // Once settled: presses Print Screen (or another saving key) and reads the picture it saves
    // under `name`.
    IndexedPng SaveWithKey(const std::string& key, const std::string& name);

    // The picture the script player makes of the same input.
    IndexedPng ScriptPicture(const std::string& script);

    void ExpectEndsWithZero() { ExpectEndsWith(0); }
    void ExpectEndsWith(int expected);
    // Ends the viewer by Escape (once the window has the keyboard) or by the close button, busy as it
    // may be, expecting exit code 0.
    void EndWithEscapeOrClose(bool escape);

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
    bool startNoticeSeen_ = false;  // a notice stood in the window before or over the first frame
};

// Drops a file on the window as a file manager does (tests/support/xdnd_drop.py, through XDND); false
// when the window does not finish the drop.
bool DropOnWindow(const std::string& display, unsigned long window, const std::string& path);
// True when the drop source can run (python3-xlib is installed).
bool DropSourceAvailable();

// The text of a small mesh in the 3D Studio ASCII format: one triangle, as large as `size`.
std::string TriangleMesh(int size);
