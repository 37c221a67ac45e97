// A connection to an X display for the window tests, libX11 and libXext loaded at run time.
#include "tests/support/x_connection.h"

#include <dlfcn.h>

#include <cstring>
#include <type_traits>

// Types and constants only: libX11 itself is loaded at run time.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/sync.h>

namespace {

// Drives X windows from tests through function pointers that stand in for a link to the X
// libraries. This table is filled once by X(), and the methods of XConnection call through it,
// passing the connection that the constructor opened. Most queries go through Items, which reads a
// window property into longs, while requests to a window go out through SendProtocolMessage.
// Failures come back as false, 0 or an empty list, because X errors are swallowed by a handler set
// before a display is opened here.
struct Xlib {
    Display* (*OpenDisplay)(const char*);
    int (*CloseDisplay)(Display*);
    Atom (*InternAtom)(Display*, const char*, Bool);
    Status (*SendEvent)(Display*, Window, Bool, long, XEvent*);
    int (*Sync)(Display*, Bool);
    XImage* (*GetImage)(Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int);
    Status (*GetWindowAttributes)(Display*, Window, XWindowAttributes*);
    int (*GetWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**);
    int (*Free)(void*);
    XErrorHandler (*SetErrorHandler)(XErrorHandler);
    Bool (*TranslateCoordinates)(Display*, Window, Window, int, int, int*, int*, Window*);
    Status (*QueryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*);
    Status (*GetWMProtocols)(Display*, Window, Atom**, int*);
    // libXext: the Synchronization extension's counters.
    Status (*SyncQueryExtension)(Display*, int*, int*);
    Status (*SyncInitialize)(Display*, int*, int*);
    Status (*SyncQueryCounter)(Display*, XSyncCounter, XSyncValue*);
};

// Xlib's default handler ends the process on a protocol error. With this one the failing call
// returns its failure status instead, and the callers test that.
extern "C" int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The static initialiser runs once, so a failed load is remembered and not tried again. A single
// missing function makes the result null, so a non-null table is complete.
const Xlib* X() {
    static Xlib x;
    static const bool loaded = [] {
        void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        void* ext = dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr || ext == nullptr) return false;
        bool all = true;
        // decltype(fn) is a reference to the pointer, which the cast can't target, hence
        // remove_reference_t. Without `from` the name is looked up in libX11.
        auto load = [&](auto& fn, const char* name, void* from = nullptr) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(from != nullptr ? from : lib, name));
            all = all && fn != nullptr;
        };
        load(x.OpenDisplay, "XOpenDisplay");
        load(x.CloseDisplay, "XCloseDisplay");
        load(x.InternAtom, "XInternAtom");
        load(x.SendEvent, "XSendEvent");
        load(x.Sync, "XSync");
        load(x.GetImage, "XGetImage");
        load(x.GetWindowAttributes, "XGetWindowAttributes");
        load(x.GetWindowProperty, "XGetWindowProperty");
        load(x.Free, "XFree");
        load(x.SetErrorHandler, "XSetErrorHandler");
        load(x.TranslateCoordinates, "XTranslateCoordinates");
        load(x.QueryTree, "XQueryTree");
        load(x.GetWMProtocols, "XGetWMProtocols");
        load(x.SyncQueryExtension, "XSyncQueryExtension", ext);
        load(x.SyncInitialize, "XSyncInitialize", ext);
        load(x.SyncQueryCounter, "XSyncQueryCounter", ext);
        // The handler belongs to the whole process, not to one display, so setting it here covers
        // every connection.
        if (all) x.SetErrorHandler(IgnoreXError);  // a window that just closed is no reason to stop
        return all;
    }();
    return loaded ? &x : nullptr;
}

// Counts the zero bits below the mask's lowest set bit: 0xFF00 gives 8. The test for 0 keeps an
// empty mask from looping forever; it gives 0.
int MaskShift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

Display* Connection(void* display) { return static_cast<Display*>(display); }

}  // namespace

bool XLibraryLoaded() { return X() != nullptr; }

XConnection::XConnection(const std::string& display) {
    // display_ stays null when the libraries or the display can't be opened. A true Ok() therefore
    // also means that X() is not null, which the other methods rely on.
    if (X() != nullptr) display_ = X()->OpenDisplay(display.c_str());
}

XConnection::~XConnection() {
    if (display_ != nullptr) X()->CloseDisplay(Connection(display_));
}

bool XConnection::Size(WindowId window, int& width, int& height) {
    XWindowAttributes attributes;
    // Ok() must come first, as X() may be null without a connection. On failure width and height
    // keep their old values.
    if (!Ok() || X()->GetWindowAttributes(Connection(display_), window, &attributes) == 0) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool XConnection::Position(WindowId window, int& x, int& y) {
    Window child;
    // Translates the window's own point (0, 0) into root coordinates, so frames placed around it
    // by a window manager are accounted for. The call demands `child`, which is not used.
    return Ok() && X()->TranslateCoordinates(Connection(display_), window, DefaultRootWindow(Connection(display_)), 0, 0, &x, &y,
                                             &child) != 0;
}

bool XConnection::Capture(WindowId window, Shot& shot) {
    int width, height;
    if (!Size(window, width, height)) return false;
    // The server refuses this for a window that isn't viewable; the error is ignored and the null
    // image reports it.
    XImage* image = X()->GetImage(Connection(display_), window, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    // The channel layout comes from the image, not from an assumption. With masks 0xFF0000, 0xFF00
    // and 0xFF the shifts are 16, 8 and 0. Values are moved but not scaled, so 0xRRGGBB results
    // from channels of eight bits.
    const int rs = MaskShift(image->red_mask), gs = MaskShift(image->green_mask),
              bs = MaskShift(image->blue_mask);
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // XGetPixel and XDestroyImage are macros that call through pointers inside the image,
            // so they need no entry in the table.
            const unsigned long p = XGetPixel(image, x, y);
            shot.pixels[static_cast<size_t>(y) * width + x] =
                static_cast<uint32_t>(((p & image->red_mask) >> rs) << 16 |
                                      ((p & image->green_mask) >> gs) << 8 | ((p & image->blue_mask) >> bs));
        }
    XDestroyImage(image);
    return true;
}

bool XConnection::SendClose(WindowId window) { return SendProtocolMessage(window, "WM_DELETE_WINDOW", 0, 0); }

// True means that the connection was there and the message was handed to Xlib, not that the window
// acted on it.
bool XConnection::SendProtocolMessage(WindowId window, const char* protocol, long second, long third) {
    if (!Ok()) return false;
    XEvent event;
    // Clears the fields not set below, among them the fifth data item.
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = X()->InternAtom(Connection(display_), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(X()->InternAtom(Connection(display_), protocol, False));
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = second;
    event.xclient.data.l[3] = third;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it selected.
    X()->SendEvent(Connection(display_), window, False, NoEventMask, &event);
    // Pushes the buffered request out and waits until the server has processed it. False keeps
    // events already queued.
    X()->Sync(Connection(display_), False);
    return true;
}

bool XConnection::WindowManagerRunning() {
    return Ok() && !Items(DefaultRootWindow(Connection(display_)), "_NET_SUPPORTING_WM_CHECK").empty();
}

XConnection::WindowId XConnection::WindowOfProcess(long pid) {
    if (!Ok()) return 0;
    // A stack of windows still to visit, starting at the root. Xlib lists children from bottom to
    // top and the last is popped first, so upper siblings are looked at before lower ones.
    std::vector<Window> pending{DefaultRootWindow(Connection(display_))};
    while (!pending.empty()) {
        const Window w = pending.back();
        pending.pop_back();
        const std::vector<long> owner = Items(w, "_NET_WM_PID");
        XWindowAttributes attributes;
        // The pid is compared first, which spares a round trip for other windows. IsViewable
        // requires the ancestors to be mapped too, so a mapped window inside an unmapped one
        // doesn't count.
        if (!owner.empty() && owner[0] == pid && X()->GetWindowAttributes(Connection(display_), w, &attributes) != 0 &&
            attributes.map_state == IsViewable)
            return w;
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        // A window may vanish after its parent listed it; it is skipped and the walk goes on.
        if (X()->QueryTree(Connection(display_), w, &root, &parent, &children, &count) == 0) continue;
        pending.insert(pending.end(), children, children + count);
        if (children != nullptr) X()->Free(children);
    }
    return 0;
}

bool XConnection::ManagedByWindowManager(WindowId window) {
    const std::vector<long> state = Items(window, "WM_STATE");
    // The first item of WM_STATE is the state, so an iconified window gives false, as does one
    // without the property.
    return !state.empty() && state[0] == NormalState;
}

bool XConnection::FullScreen(WindowId window) {
    if (!Ok()) return false;
    const long fullscreen = static_cast<long>(X()->InternAtom(Connection(display_), "_NET_WM_STATE_FULLSCREEN", False));
    for (long atom : Items(window, "_NET_WM_STATE"))
        if (atom == fullscreen) return true;
    return false;
}

XConnection::WindowId XConnection::ActiveWindow() {
    if (!Ok()) return 0;
    const std::vector<long> active = Items(DefaultRootWindow(Connection(display_)), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : static_cast<WindowId>(active[0]);
}

bool XConnection::Utf8Text(WindowId window, const char* name, std::string& text) {
    if (!Ok()) return false;
    Atom type;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = X()->InternAtom(Connection(display_), name, False);
    const Atom utf8 = X()->InternAtom(Connection(display_), "UTF8_STRING", False);
    // The length counts 32-bit units, so at most 4096 bytes are read. A property of another type
    // still returns Success, with its actual type and no contents, hence the check of `type`.
    const bool found = X()->GetWindowProperty(Connection(display_), window, property, 0, 1024, False, utf8, &type,
                                              &format, &count, &after, &data) == Success &&
                       data != nullptr && type == utf8 && format == 8;
    if (found) text.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr) X()->Free(data);
    return found;
}

bool XConnection::Icon(WindowId window, int& width, int& height, std::vector<uint32_t>& pixels) {
    // The limit leaves room for two size items and 1048574 pixels; a larger first icon arrives cut
    // short and fails the size check below.
    const std::vector<long> items = Items(window, "_NET_WM_ICON", 1 << 20);
    if (items.size() < 2) return false;
    width = static_cast<int>(items[0]);
    height = static_cast<int>(items[1]);
    // Signs are checked before the product is formed, as a negative size would turn huge in
    // size_t. A 32 by 32 icon needs 2 + 1024 = 1026 items.
    if (width <= 0 || height <= 0 || items.size() < 2 + static_cast<size_t>(width) * height) return false;
    pixels.assign(items.begin() + 2, items.begin() + 2 + static_cast<long>(width) * height);
    return true;
}

bool XConnection::HasProtocol(WindowId window, const char* name) {
    if (!Ok()) return false;
    const Atom wanted = X()->InternAtom(Connection(display_), name, False);
    Atom* protocols = nullptr;
    int count = 0;
    if (X()->GetWMProtocols(Connection(display_), window, &protocols, &count) == 0 || protocols == nullptr) return false;
    bool found = false;
    for (int i = 0; i < count; ++i) found = found || protocols[i] == wanted;
    X()->Free(protocols);
    return found;
}

bool XConnection::RequestSync(WindowId window, int64_t number) {
    // Unsigned, so that the shift brings in zeros. 4294967298 is sent as low 2 and high 1; -1 as
    // 0xFFFFFFFF twice.
    const uint64_t bits = static_cast<uint64_t>(number);
    return SendProtocolMessage(window, "_NET_WM_SYNC_REQUEST", static_cast<long>(bits & 0xFFFFFFFFu),  // low half
                               static_cast<long>(bits >> 32));                                      // high half
}

bool XConnection::SyncCounter(WindowId window, int64_t& value) {
    if (!Ok()) return false;
    // Only success is remembered, so a failed set-up is tried again at the next call. The numbers
    // returned in a and b are not needed.
    if (!syncReady_) {
        int a = 0, b = 0;
        syncReady_ = X()->SyncQueryExtension(Connection(display_), &a, &b) != 0 &&
                     X()->SyncInitialize(Connection(display_), &a, &b) != 0;
        if (!syncReady_) return false;
    }
    const std::vector<long> counter = Items(window, "_NET_WM_SYNC_REQUEST_COUNTER", 1);
    if (counter.empty()) return false;
    XSyncValue v;
    if (X()->SyncQueryCounter(Connection(display_), static_cast<XSyncCounter>(counter[0]), &v) == 0) return false;
    // Joins the halves as unsigned, since a negative `hi` would otherwise spread its sign. hi 1
    // and lo 2 give 4294967298; hi -1 and lo 0xFFFFFFFF give -1.
    value = static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(v.hi)) << 32 | v.lo);
    return true;
}

// An absent property still returns Success, but with format 0, so the format check turns it into
// an empty list. Longer properties are cut at `most` without notice.
std::vector<long> XConnection::Items(WindowId window, const char* name, long most) {
    std::vector<long> items;
    if (!Ok()) return items;
    Atom type;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = X()->InternAtom(Connection(display_), name, False);
    if (X()->GetWindowProperty(Connection(display_), window, property, 0, most, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);  // Xlib hands 32-bit items as longs
        items.assign(values, values + count);
    }
    // Outside the branch above, because Xlib may have allocated data of a format that was turned
    // down.
    if (data != nullptr) X()->Free(data);
    return items;
}
