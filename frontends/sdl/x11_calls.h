// The Xlib and X Synchronization entry points the window uses on X11, through one table opened the
// first time a window on X11 needs them (SDL has mapped Xlib by then), so that nothing without a
// window maps them.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/sync.h>

// Xlib's functions, by their names without the X prefix.
#define VELARO_XLIB_CALLS(X) X(ChangeProperty) X(Flush) X(Free) X(GetWMProtocols) X(InternAtom) X(SetWMProtocols)
// The Synchronization extension's (libXext), by their names without the XSync prefix.
#define VELARO_XSYNC_CALLS(X)                                                                                   \
    X(CreateCounter) X(DestroyCounter) X(Initialize) X(IntToValue) X(IntsToValue) X(QueryExtension) X(SetCounter)

// The table: x11.ChangeProperty(...) calls XChangeProperty, x11.SyncSetCounter(...) XSyncSetCounter.
struct X11Calls {
#define VELARO_XLIB_POINTER(name) decltype(&::X##name) name = nullptr;
#define VELARO_XSYNC_POINTER(name) decltype(&::XSync##name) Sync##name = nullptr;
    VELARO_XLIB_CALLS(VELARO_XLIB_POINTER)
    VELARO_XSYNC_CALLS(VELARO_XSYNC_POINTER)
#undef VELARO_XLIB_POINTER
#undef VELARO_XSYNC_POINTER
};
extern X11Calls x11;

// Fills the table once (later calls answer as the first did); false, the table empty, when either
// library or one of its entry points is missing: the window then goes without what needs them.
bool LoadX11();
