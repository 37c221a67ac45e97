// The video services over the selected backend: the visible frame and the DAC live here.
#include "platform/video.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace {
uint8_t visibleFrame[ScreenBytes];
uint8_t dacLevels[256 * 3];
bool graphicsOn = false;
Backend* activeBackend = nullptr;

struct sigaction previousInt, previousTerm;

extern "C" void OnTerminationSignal(int) { RequestClose(); }

void CatchTerminationSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

void ReleaseTerminationSignals() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}
}  // namespace

Backend* ActiveBackend() { return activeBackend; }

void SelectBackend(Backend* backend) {
    // The registry owns the backend in use; a new choice replaces (and releases) the old one.
    if (backend == activeBackend) return;
    delete activeBackend;
    activeBackend = backend;
}

void SetGraphicsMode() {
    std::memset(visibleFrame, 0, sizeof visibleFrame);
    std::memset(dacLevels, 0, sizeof dacLevels);
    if (activeBackend == nullptr || !activeBackend->Open()) {
        ConsoleWriteError("The display cannot be opened.");
        ExitProgram(1);
    }
    graphicsOn = true;
    // Ctrl+C and a termination request end the viewer like Escape, with the display closed properly.
    CatchTerminationSignals();
    activeBackend->FrameChanged(true);
}

void SetTextMode() {
    if (!graphicsOn) return;
    graphicsOn = false;
    ReleaseTerminationSignals();
    activeBackend->Close();
    ConsoleRouteToTerminal();
}

bool GraphicsModeOn() { return graphicsOn; }

uint8_t* VisibleFrame() { return visibleFrame; }

void WriteDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    uint8_t* entry = dacLevels + 3 * index;
    entry[0] = red & 63;
    entry[1] = green & 63;
    entry[2] = blue & 63;
    if (graphicsOn) activeBackend->FrameChanged(false);
}

const uint8_t* DacLevels() { return dacLevels; }

void VisibleFrameWritten() {
    if (graphicsOn) activeBackend->FrameChanged(true);
}

void VisibleFrameTouched() {
    if (graphicsOn) activeBackend->FrameChanged(false);
}

void ExitProgram(int code) {
    SetTextMode();
    std::fflush(stdout);
    std::exit(code);
}
