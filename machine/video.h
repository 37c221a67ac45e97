// The video services of the PC, ours: mode 13h, the visible frame, the DAC palette, text mode.
#pragma once

#include <cstdint>

#include "machine/video_memory.h"

// Video BIOS int 10h, function 00h, mode 13h: the 320 x 200 x 256 graphics mode.
// The window backend opens its window; the script player only starts its frame.
// The visible frame is cleared to 0 and every DAC entry to black, as the mode set does.
// When no display can be opened it says so and ends the program with exit code 1.
void SetGraphicsMode();

// Return to the text mode in force at start: the window closes, console text goes to the terminal again.
// Safe to call when the graphics mode is not on.
void SetTextMode();

// Video memory at segment A000h: 64,000 bytes, row y at y * 320, read and written directly.
// Console text not yet drawn is drawn first, so whoever looks at the frame sees it.
uint8_t* VisibleFrame();

// VGA DAC, ports 3C8h/3C9h: writes entry index with three 6-bit levels (0..63).
// The DAC keeps the low six bits of each level. Takes effect at once, on pixels already shown too.
void WriteDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// The visible frame was rewritten whole (a new frame): the window shows it at the next refresh.
void VisibleFrameWritten();

// The visible frame is presented: the window shows it at the next display refresh (when nothing
// changed, it waits for a refresh or for input instead); the script player returns at once. The view
// loop calls it while its cross stands on the frame at the mouse position last read.
void PresentFrame();
