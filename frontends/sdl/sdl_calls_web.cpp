// The SDL2 table in the page: the library is linked into the module, the table names its functions.
#include "frontends/sdl/sdl_calls.h"

#include <SDL_syswm.h>

SdlCalls sdl;

bool LoadSdl(std::string&) {
#define VELARO_SDL_ADDRESS(name) sdl.name = &::SDL_##name;
    VELARO_SDL_CALLS(VELARO_SDL_ADDRESS)
    VELARO_SDL_ADDRESS(GetWindowWMInfo)
#undef VELARO_SDL_ADDRESS
    return true;
}
