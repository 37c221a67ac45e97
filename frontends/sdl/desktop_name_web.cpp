// The window's name in the browser: the page's canvas has no window manager to name it for, and the
// page shows its own title.
#include "frontends/sdl/desktop_identity.h"

void NameWindowForTools(SDL_Window*, const std::string&) {}
