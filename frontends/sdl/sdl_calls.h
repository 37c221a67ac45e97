// The SDL2 entry points the window uses, through one table: on a desktop the library is opened only
// when a window opens (sdl_calls_posix.cpp), so that pictures, scripts and thumbnails never map it
// and the dozens of libraries it brings; in the page it is linked in (sdl_calls_web.cpp).
#pragma once

#include <SDL.h>

#include <string>

struct SDL_SysWMinfo;

// Every SDL2 function the window calls, by its name without the SDL_ prefix.
#define VELARO_SDL_CALLS(X)                                                                                     \
    X(CreateRGBSurfaceWithFormatFrom) X(CreateRenderer) X(CreateTexture) X(CreateWindow) X(Delay)              \
    X(DestroyRenderer) X(DestroyTexture) X(DestroyWindow) X(EventState) X(FreeSurface) X(GetCurrentDisplayMode) \
    X(GetCurrentVideoDriver) X(GetDisplayUsableBounds) X(GetError) X(GetGlobalMouseState) X(GetMouseFocus)      \
    X(GetRendererOutputSize) X(GetWindowDisplayIndex) X(GetWindowFlags) X(GetWindowSize)                          \
    X(InitSubSystem) X(LockTexture) X(PollEvent) X(Quit) X(RenderClear) X(RenderCopy) X(RenderFillRect)         \
    X(RenderFillRects) X(RenderPresent) X(SetHint) X(SetRenderDrawBlendMode) X(SetRenderDrawColor)             \
    X(SetTextureScaleMode) X(SetWindowFullscreen) X(SetWindowIcon) X(SetWindowMinimumSize) X(SetWindowTitle)  \
    X(ShowCursor) X(ShowWindow) X(StartTextInput) X(UnlockTexture) X(WaitEventTimeout) X(WasInit) X(free)

// The table: sdl.CreateWindow(...) calls SDL_CreateWindow. Filled by LoadSdl; null before.
struct SdlCalls {
#define VELARO_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    VELARO_SDL_CALLS(VELARO_SDL_POINTER)
#undef VELARO_SDL_POINTER
    // Declared in SDL_syswm.h, which brings the desktop's own headers (and their macros) with it:
    // only the files that talk to the desktop include it.
    SDL_bool(SDLCALL* GetWindowWMInfo)(SDL_Window* window, SDL_SysWMinfo* info) = nullptr;
};
extern SdlCalls sdl;

// Fills the table once (later calls answer as the first did). False with the reason (the library or
// the entry point missing, as the system's loader says) when SDL2 cannot be used; the table then
// stays empty.
bool LoadSdl(std::string& reason);
