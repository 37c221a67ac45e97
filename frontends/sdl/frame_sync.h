// Telling the desktop when the window has drawn what it was given: the sync requests of X11 window
// managers (_NET_WM_SYNC_REQUEST) answered on the window's counter (frame_sync_posix.cpp; the page's
// canvas has no window manager: frame_sync_web.cpp). Inside the window backend only.
#pragma once

#include <SDL.h>

#include <cstdint>

class FrameSync {
public:
    FrameSync() = default;
    FrameSync(const FrameSync&) = delete;
    FrameSync& operator=(const FrameSync&) = delete;

    // Offers the protocol on the window: lists _NET_WM_SYNC_REQUEST in its WM_PROTOCOLS, makes its
    // counter (_NET_WM_SYNC_REQUEST_COUNTER) and has SDL hand over the desktop's own events. Before
    // the window is shown, so that the window manager sees the offer when it takes the window.
    void Attach(SDL_Window* window);
    // The counter goes with the window (before it is destroyed).
    void Detach();
    // Notes a sync request among the desktop's events (SDL_SYSWMEVENT); other events are ignored.
    void Take(const SDL_SysWMmsg* message);
    // The window has presented everything the events before the last request asked for: the counter
    // takes that request's number. Nothing when no request waits.
    void Answer();

private:
    void* display_ = nullptr;  // SDL's connection to the X server; null while the protocol is not offered
    unsigned long window_ = 0, counter_ = 0, protocolsAtom_ = 0, requestAtom_ = 0;
    bool waiting_ = false;  // a request is not answered yet
    uint32_t low_ = 0;      // its number, a 64-bit value in two halves as the request gives it
    int32_t high_ = 0;
};
