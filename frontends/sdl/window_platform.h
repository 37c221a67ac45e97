// What the window asks of the platform it opens on: the desktop's room, the platform's window flags,
// whether there is a desktop at all (window_platform_posix.cpp; the page's canvas: *_web.cpp).
#pragma once

#include <SDL.h>

// The desktop's usable area, which the window's scale is fitted to; false where there is none to
// fit (the page sizes its canvas itself) or it cannot be had.
bool UsableDesktopArea(SDL_Rect& area);

// The window flags the platform adds to the window's own.
Uint32 PlatformWindowFlags();

// True when a desktop is there to open the window on (an X11 or Wayland display is named).
bool DesktopNamed();
