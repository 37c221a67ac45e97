// The window in the browser: the page's canvas, which the page sizes to its frame whatever the scale.
#include "frontends/sdl/window_platform.h"

bool UsableDesktopArea(SDL_Rect&) { return false; }

// On a high-density screen the canvas holds one pixel per device pixel.
Uint32 PlatformWindowFlags() { return SDL_WINDOW_ALLOW_HIGHDPI; }

// The page's canvas is always there.
bool DesktopNamed() { return true; }
