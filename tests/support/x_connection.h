// A connection to an X display for the window tests: window size and place, screenshots, the close
// button, sync requests. libX11 and libXext are loaded when first needed, so the test programs link
// no X library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True when libX11 and libXext could be loaded (the window tests skip themselves otherwise).
bool XLibraryLoaded();

// A screenshot in 8-bit RGB, 0xRRGGBB per pixel.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class XConnection {
public:
    // An X window's id, as xdotool prints it.
    using WindowId = unsigned long;

    explicit XConnection(const std::string& display);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    bool Ok() const { return display_ != nullptr; }

    bool Size(WindowId window, int& width, int& height);
    // Where the window's top left corner is on the screen.
    bool Position(WindowId window, int& x, int& y);
    bool Capture(WindowId window, Shot& shot);
    // What the window manager's close button does: asks the window to close (WM_DELETE_WINDOW).
    bool SendClose(WindowId window);
    // True once a window manager announces itself on the root window.
    bool WindowManagerRunning();

    // The viewable window whose _NET_WM_PID is pid, 0 while there is none. The tree is walked here
    // rather than by xdotool's search, which ends with an error when a window it looks at vanishes
    // meanwhile (as the window manager's frames and SDL's first window do); X errors are ignored here.
    WindowId WindowOfProcess(long pid);
    // True once the window manager manages the window: it has set the window's WM_STATE to normal.
    bool ManagedByWindowManager(WindowId window);
    // True when the window manager shows the window in full screen (_NET_WM_STATE_FULLSCREEN).
    bool FullScreen(WindowId window);
    // The window that the window manager calls active (_NET_ACTIVE_WINDOW on the root), 0 for none.
    WindowId ActiveWindow();
    // A text property of type UTF8_STRING (such as _NET_WM_NAME, where desktops read the title);
    // false when the window has none of that type.
    bool Utf8Text(WindowId window, const char* name, std::string& text);

    // True when the window takes part in the protocol `name` (an atom of its WM_PROTOCOLS).
    bool HasProtocol(WindowId window, const char* name);
    // Sends the window the sync request a window manager sends (_NET_WM_SYNC_REQUEST, with this
    // number); the window sets its counter to the number once it has drawn what came before.
    bool RequestSync(WindowId window, int64_t number);
    // The value of the window's sync counter (_NET_WM_SYNC_REQUEST_COUNTER); false when it has none.
    bool SyncCounter(WindowId window, int64_t& value);

    // The first icon of _NET_WM_ICON (width, height, then ARGB pixels); false when there is none.
    bool Icon(WindowId window, int& width, int& height, std::vector<uint32_t>& pixels);

private:
    // A WM_PROTOCOLS client message of the protocol `name` to the window, as window managers send
    // them: the protocol, the time, then two items of its own.
    bool SendProtocolMessage(WindowId window, const char* protocol, long second, long third);
    // A property of 32-bit items (cardinals, atoms, windows), at most `most` of them; empty when the
    // window has none.
    std::vector<long> Items(WindowId window, const char* name, long most = 64);

    void* display_ = nullptr;  // the Display of libX11
    bool syncReady_ = false;   // the Synchronization extension is initialised on this connection
};
