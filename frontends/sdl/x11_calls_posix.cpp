// The Xlib and X Synchronization table from the shared libraries, opened with dlopen on first use.
#include "frontends/sdl/x11_calls.h"

#include <dlfcn.h>

X11Calls x11;

namespace {

// The libraries' run-time names (their packages' sonames).
constexpr const char* XlibLibrary = "libX11.so.6";
constexpr const char* XextLibrary = "libXext.so.6";

bool Load() {
    // Kept open for the rest of the process, as the SDL library that uses the same connection.
    void* xlib = ::dlopen(XlibLibrary, RTLD_NOW | RTLD_LOCAL);
    void* xext = xlib != nullptr ? ::dlopen(XextLibrary, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (xext == nullptr) return false;
    X11Calls calls;
    bool complete = true;
#define VELARO_XLIB_LOOKUP(name)                                                                  \
    calls.name = reinterpret_cast<decltype(calls.name)>(::dlsym(xlib, "X" #name));                \
    complete = complete && calls.name != nullptr;
#define VELARO_XSYNC_LOOKUP(name)                                                                 \
    calls.Sync##name = reinterpret_cast<decltype(calls.Sync##name)>(::dlsym(xext, "XSync" #name)); \
    complete = complete && calls.Sync##name != nullptr;
    VELARO_XLIB_CALLS(VELARO_XLIB_LOOKUP)
    VELARO_XSYNC_CALLS(VELARO_XSYNC_LOOKUP)
#undef VELARO_XLIB_LOOKUP
#undef VELARO_XSYNC_LOOKUP
    if (complete) x11 = calls;
    return complete;
}

}  // namespace

bool LoadX11() {
    static const bool loaded = Load();
    return loaded;
}
