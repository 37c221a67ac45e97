// The sync requests of X11 window managers: the window's counter of the X Synchronization extension
// takes the number of the last request once the window has drawn what came before it.
#include "frontends/sdl/frame_sync.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include "frontends/sdl/sdl_calls.h"
#include "frontends/sdl/x11_calls.h"

#include <algorithm>
#include <vector>

namespace {
Display* Connection(void* display) { return static_cast<Display*>(display); }
}  // namespace

void FrameSync::Attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !LoadX11()) return;
    Display* display = info.info.x11.display;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!x11.SyncQueryExtension(display, &eventBase, &errorBase) || !x11.SyncInitialize(display, &major, &minor)) return;
    XSyncValue zero;
    x11.SyncIntToValue(&zero, 0);
    const XSyncCounter counter = x11.SyncCreateCounter(display, zero);
    if (counter == None) return;
    const Window xwindow = info.info.x11.window;
    const Atom request = x11.InternAtom(display, "_NET_WM_SYNC_REQUEST", False);
    // Beside the protocols SDL takes part in (the close button, the window manager's pings).
    std::vector<Atom> protocols;
    Atom* listed = nullptr;
    int count = 0;
    if (x11.GetWMProtocols(display, xwindow, &listed, &count) != 0 && listed != nullptr) {
        protocols.assign(listed, listed + count);
        x11.Free(listed);
    }
    if (std::find(protocols.begin(), protocols.end(), request) == protocols.end()) protocols.push_back(request);
    x11.SetWMProtocols(display, xwindow, protocols.data(), static_cast<int>(protocols.size()));
    const long id = static_cast<long>(counter);  // 32-bit items go to Xlib as longs
    const Atom counterAtom = x11.InternAtom(display, "_NET_WM_SYNC_REQUEST_COUNTER", False);
    x11.ChangeProperty(display, xwindow, counterAtom, XA_CARDINAL, 32, PropModeReplace,
                       reinterpret_cast<const unsigned char*>(&id), 1);
    x11.Flush(display);
    display_ = display;
    window_ = xwindow;
    counter_ = counter;
    protocolsAtom_ = x11.InternAtom(display, "WM_PROTOCOLS", False);
    requestAtom_ = request;
    waiting_ = false;
    // The requests come as client messages, which SDL hands over only as the desktop's own events.
    sdl.EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void FrameSync::Detach() {
    if (display_ == nullptr) return;
    x11.SyncDestroyCounter(Connection(display_), counter_);
    x11.Flush(Connection(display_));
    display_ = nullptr;
    waiting_ = false;
}

void FrameSync::Take(const SDL_SysWMmsg* message) {
    if (display_ == nullptr || message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message->msg.x11.event;
    if (event.type != ClientMessage || event.xclient.window != window_ || event.xclient.format != 32 ||
        event.xclient.message_type != protocolsAtom_ ||
        static_cast<unsigned long>(event.xclient.data.l[0]) != requestAtom_)
        return;
    // The request's number: low half, then high half (a signed 64-bit value, as the counter's).
    low_ = static_cast<uint32_t>(event.xclient.data.l[2]);
    high_ = static_cast<int32_t>(static_cast<uint32_t>(event.xclient.data.l[3]));
    waiting_ = true;
}

void FrameSync::Answer() {
    if (!waiting_ || display_ == nullptr) return;
    XSyncValue value;
    x11.SyncIntsToValue(&value, low_, high_);
    x11.SyncSetCounter(Connection(display_), counter_, value);
    x11.Flush(Connection(display_));
    waiting_ = false;
}
