// The window's name as X11 tools read it: UTF8_STRING properties beside the ones SDL writes.
#include "frontends/sdl/desktop_identity.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include "frontends/sdl/sdl_calls.h"
#include "frontends/sdl/x11_calls.h"

void NameWindowForTools(SDL_Window* window, const std::string& title) {
    SDL_SysWMinfo info;
    // SDL reads the caller's version from here and refuses the query without it.
    SDL_VERSION(&info.version);
    if (!sdl.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !LoadX11()) return;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    const Atom utf8 = x11.InternAtom(display, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    // With 8-bit items the length counts bytes, not characters: an "é" adds 2. The property is
    // replaced, so a title SDL writes later takes the place of this one.
    x11.ChangeProperty(display, xwindow, XA_WM_NAME, utf8, 8, PropModeReplace, bytes, static_cast<int>(title.size()));
    x11.ChangeProperty(display, xwindow, XA_WM_ICON_NAME, utf8, 8, PropModeReplace, bytes,
                       static_cast<int>(title.size()));
    // Xlib queues requests; this sends them now.
    x11.Flush(display);
}
