// The video services over the selected backend: the visible frame and the DAC live here.
#include "platform/video.h"

#include <cstring>

#include "platform/backend_registry.h"
#include "platform/console.h"
#include "platform/program_exit.h"
#include "platform/termination_signals.h"

namespace {
uint8_t visibleFrame[ScreenBytes];
uint8_t dacLevels[256 * 3];
bool graphicsOn = false;
}  // namespace

void SetGraphicsMode() {
    ConsoleSettleFrame();
    std::memset(visibleFrame, 0, sizeof visibleFrame);
    std::memset(dacLevels, 0, sizeof dacLevels);
    if (ActiveBackend() == nullptr || !ActiveBackend()->Open()) {
        ConsoleWriteError("The display cannot be opened.");
        ExitProgram(1);
    }
    graphicsOn = true;
    // Ctrl+C, a termination request and a hang-up end the viewer like Escape, with the display
    // closed properly and no picture left half written.
    CatchTerminationSignals();
    ActiveBackend()->FrameChanged(true);
}

void SetTextMode() {
    if (!graphicsOn) return;
    graphicsOn = false;
    ReleaseTerminationSignals();
    ActiveBackend()->Close();
    ConsoleRouteToTerminal();
}

bool GraphicsModeOn() { return graphicsOn; }

uint8_t* VisibleFrame() {
    ConsoleSettleFrame();
    return visibleFrame;
}

void WriteDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    uint8_t* entry = dacLevels + 3 * index;
    entry[0] = red & 63;
    entry[1] = green & 63;
    entry[2] = blue & 63;
    if (graphicsOn) ActiveBackend()->FrameChanged(false);
}

const uint8_t* DacLevels() { return dacLevels; }

void VisibleFrameWritten() {
    // A new frame: the viewer waits for input next, so the log is brought up to date.
    ConsoleFlush();
    if (graphicsOn) ActiveBackend()->FrameChanged(true);
}

void VisibleFrameTouched() {
    if (graphicsOn) ActiveBackend()->FrameChanged(false);
}
