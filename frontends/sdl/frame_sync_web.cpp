// The sync requests in the browser: the page's canvas has no window manager to answer.
#include "frontends/sdl/frame_sync.h"

void FrameSync::Attach(SDL_Window*) {}
void FrameSync::Detach() {}
void FrameSync::Take(const SDL_SysWMmsg*) {}
void FrameSync::Answer() {}
