// The SDL2 table from the shared library, opened with dlopen the first time a window opens.
#include "frontends/sdl/sdl_calls.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <type_traits>

SdlCalls sdl;

static_assert(std::is_same_v<decltype(SdlCalls::GetWindowWMInfo), decltype(&::SDL_GetWindowWMInfo)>,
              "the table's SDL_GetWindowWMInfo is the header's");

namespace {

// The library's run-time name (its package's soname), as the linker would have recorded it.
constexpr const char* SdlLibrary = "libSDL2-2.0.so.0";

bool Load(std::string& reason) {
    void* library = ::dlopen(SdlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = ::dlerror();
        reason = error != nullptr ? error : SdlLibrary;
        return false;
    }
    // Kept open for the rest of the process: SDL leaves threads and handlers behind it.
    SdlCalls calls;
    bool complete = true;
#define VELARO_SDL_LOOKUP(name)                                                                  \
    if (complete) {                                                                              \
        void* address = ::dlsym(library, "SDL_" #name);                                          \
        if (address == nullptr) {                                                                \
            reason = std::string(SdlLibrary) + " has no SDL_" #name;                             \
            complete = false;                                                                    \
        }                                                                                        \
        calls.name = reinterpret_cast<decltype(calls.name)>(address);                            \
    }
    VELARO_SDL_CALLS(VELARO_SDL_LOOKUP)
    VELARO_SDL_LOOKUP(GetWindowWMInfo)
#undef VELARO_SDL_LOOKUP
    if (complete) sdl = calls;
    return complete;
}

}  // namespace

bool LoadSdl(std::string& reason) {
    static std::string failure;
    static const bool loaded = Load(failure);
    if (!loaded) reason = failure;
    return loaded;
}
