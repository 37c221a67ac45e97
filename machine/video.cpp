// The video services over the selected backend: mode changes, the frame as the engine sees it.
#include "machine/video.h"

#include <cstdio>
#include <cstdlib>

#include "machine/backend_registry.h"
#include "machine/console.h"
#include "machine/console_screen.h"
#include "system/termination_signals.h"

void SetGraphicsMode() {
    ConsoleSettleFrame();
    ClearVideoMemory();
    if (ActiveBackend() == nullptr || !ActiveBackend()->Open()) {
        ConsoleWriteError("The display cannot be opened.");
        // The graphics mode never came on, so there is nothing to return from: what ExitProgram
        // does after closing the display.
        ConsoleFlush();
        std::fflush(stdout);
        std::exit(1);
    }
    SetGraphicsModeFlag(true);
    // Ctrl+C, a termination request and a hang-up end the viewer like Escape, with the display
    // closed properly and no picture left half written.
    CatchTerminationSignals();
    ActiveBackend()->FrameChanged(true);
}

void SetTextMode() {
    if (!GraphicsModeOn()) return;
    SetGraphicsModeFlag(false);
    ReleaseTerminationSignals();
    ActiveBackend()->Close();
    ConsoleRouteToTerminal();
}

uint8_t* VisibleFrame() {
    ConsoleSettleFrame();
    return VideoMemory();
}

void WriteDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    StoreDacEntry(index, red, green, blue);
    if (GraphicsModeOn()) ActiveBackend()->FrameChanged(false);
}

void VisibleFrameWritten() {
    // A new frame: the viewer waits for input next, so the log is brought up to date.
    ConsoleFlush();
    if (GraphicsModeOn()) ActiveBackend()->FrameChanged(true);
}

void PresentFrame() {
    if (Backend* backend = ActiveBackend()) backend->PresentFrame();
}
