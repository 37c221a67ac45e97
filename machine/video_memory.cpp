// Video memory and the DAC: the bytes the frontends show.
#include "machine/video_memory.h"

#include <cstring>

#include "machine/backend_registry.h"

namespace {
uint8_t visibleFrame[ScreenBytes];
uint8_t dacLevels[256 * 3];
// SetGraphicsMode raises this once the backend has opened, so VisibleFrameTouched uses
// ActiveBackend() without a null check.
bool graphicsOn = false;
}  // namespace

uint8_t* VideoMemory() { return visibleFrame; }

const uint8_t* DacLevels() { return dacLevels; }

void StoreDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    // The 8-bit index widens to int before the multiplication: 255 gives offset 765, the last
    // triple of the 768 bytes.
    uint8_t* entry = dacLevels + 3 * index;
    // Masking wraps instead of clamping: 64 is stored as 0.
    entry[0] = red & 63;
    entry[1] = green & 63;
    entry[2] = blue & 63;
}

void ClearVideoMemory() {
    std::memset(visibleFrame, 0, sizeof visibleFrame);
    std::memset(dacLevels, 0, sizeof dacLevels);
}

bool GraphicsModeOn() { return graphicsOn; }

void SetGraphicsModeFlag(bool on) { graphicsOn = on; }

void VisibleFrameTouched() {
    if (graphicsOn) ActiveBackend()->FrameChanged(false);
}
