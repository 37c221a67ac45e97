// The video services of the PC, ours: mode 13h, the visible frame, the DAC palette, text mode.
#pragma once

#include <cstdint>

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int ScreenBytes = ScreenWidth * ScreenHeight;  // 64,000

// Video BIOS int 10h, function 00h, mode 13h: the 320 x 200 x 256 graphics mode.
// The window backend opens its window; the script player only starts its frame.
// The visible frame is cleared to 0 and every DAC entry to black, as the mode set does.
void SetGraphicsMode();

// Return to the text mode in force at start: the window closes, console text goes to the terminal again.
// Safe to call when the graphics mode is not on.
void SetTextMode();

// True between SetGraphicsMode and SetTextMode.
bool GraphicsModeOn();

// Video memory at segment A000h: 64,000 bytes, row y at y * 320, read and written directly.
uint8_t* VisibleFrame();

// VGA DAC, ports 3C8h/3C9h: writes entry index with three 6-bit levels (0..63).
// The DAC keeps the low six bits of each level. Takes effect at once, on pixels already shown too.
void WriteDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// The 256 DAC entries as 768 six-bit levels (red, green, blue per entry).
const uint8_t* DacLevels();

// A 6-bit DAC level as the 8-bit level a modern display shows: (v << 2) | (v >> 4).
inline uint8_t ExpandDacLevel(uint8_t v) {
    v &= 63;
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// The visible frame was rewritten whole (a new frame): the window shows it at the next refresh.
void VisibleFrameWritten();

// A few pixels of the visible frame changed (console text): shown when a refresh is due, without waiting.
void VisibleFrameTouched();
