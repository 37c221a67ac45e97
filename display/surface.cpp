// The display surface over the platform's video services.
#include "display/surface.h"

#include <cstring>

#include "machine/console.h"
#include "system/heap.h"
#include "machine/program_exit.h"
#include "machine/video.h"

// Holds one off-screen frame on the heap, which ShowBuffer copies whole to the visible one.
// OpenDisplay has to run before clearing or showing, since it allocates that frame.
uint8_t* BackBuffer = nullptr;

void OpenDisplay() {
    BackBuffer = static_cast<uint8_t*>(HeapGet(ScreenBytes));
    if (BackBuffer == nullptr) {
        // Deliberate: the failure ends with exit code 1, still in text mode.
        ConsoleWriteError("");
        ConsoleWriteError("Not enough memory");
        ExitProgram(1);
    }
    SetGraphicsMode();
    // Entry 0 keeps its colour. The rest ramp up without green: entry 200 gets red 50 and blue 20,
    // and entry 255 peaks at 63 and 25.
    for (int i = 1; i <= 255; ++i)
        SetDacEntry(static_cast<uint8_t>(i), static_cast<uint8_t>(i / 4), 0, static_cast<uint8_t>(i / 10));
}

void CloseDisplay() {
    SetTextMode();
    HeapRelease(BackBuffer);
    BackBuffer = nullptr;
}

void ClearBuffer(uint8_t colour) { std::memset(BackBuffer, colour, ScreenBytes); }

void ShowBuffer() {
    std::memcpy(VisibleFrame(), BackBuffer, ScreenBytes);
    VisibleFrameWritten();
}

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    WriteDacEntry(index, red, green, blue);
}
