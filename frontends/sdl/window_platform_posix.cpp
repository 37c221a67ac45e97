// The window on a desktop: the first display's usable area, no flags of its own, a desktop where
// DISPLAY or WAYLAND_DISPLAY names one.
#include "frontends/sdl/window_platform.h"
#include "frontends/sdl/sdl_calls.h"

#include <cstdlib>

bool UsableDesktopArea(SDL_Rect& area) { return sdl.GetDisplayUsableBounds(0, &area) == 0; }

Uint32 PlatformWindowFlags() { return 0; }

bool DesktopNamed() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }
