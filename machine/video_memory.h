// Video memory and the DAC as the hardware holds them: the bytes at A000h and the 256 palette entries,
// with no mode logic and no console. The console's screen draws straight into this memory.
#pragma once

#include <cstdint>

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int ScreenBytes = ScreenWidth * ScreenHeight;  // 64,000

// The 64,000 bytes of video memory, row y at y * 320, as they stand (console text still pending is
// not drawn yet: video.h's VisibleFrame draws it first).
uint8_t* VideoMemory();

// The 256 DAC entries as 768 six-bit levels (red, green, blue per entry).
const uint8_t* DacLevels();

// Stores a DAC entry, keeping the low six bits of each level (no redraw).
void StoreDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// Clears video memory to 0 and every DAC entry to black, as the mode set does.
void ClearVideoMemory();

// True between SetGraphicsMode and SetTextMode (video.h).
bool GraphicsModeOn();
// Set by video.h's mode changes only.
void SetGraphicsModeFlag(bool on);

// A 6-bit DAC level as the 8-bit level a modern display shows: (v << 2) | (v >> 4).
inline uint8_t ExpandDacLevel(uint8_t v) {
    v &= 63;
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// A few pixels of video memory or the palette changed (console text): the frontend shows them when a
// refresh is due, without waiting.
void VisibleFrameTouched();
