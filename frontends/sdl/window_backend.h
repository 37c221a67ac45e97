// The SDL2 window backend as start-up sees it (its code lives beside this header, in frontends/sdl/).
#pragma once

#include <string>

#include "machine/backend.h"

struct WindowOptions {
    int scale = 3;          // window of scale x (320 x 240), reduced to the largest that fits the desktop
    bool fullscreen = false;
    std::string programName = "velaro";  // names the program in notes on standard error
};

// The SDL2 window. Returns nullptr with a reason when there is no display to open a window on.
Backend* CreateWindowBackend(const WindowOptions& options, std::string& reason);
