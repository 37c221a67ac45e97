// The display surface: the back buffer, mode 13h on and off, clearing, showing, palette entries.
#pragma once

#include <cstdint>

// The off-screen frame: 200 rows of 320 palette indices, pixel (x, y) at byte y * 320 + x.
// Obtained by OpenDisplay, released by CloseDisplay.
extern uint8_t* BackBuffer;

// Obtains BackBuffer (or ends with "Not enough memory", exit code 1), sets mode 13h and loads the
// start-up palette: entry i = (i div 4, 0, i div 10) for i = 1..255.
void OpenDisplay();
// Returns to the start-up text mode, then releases BackBuffer.
void CloseDisplay();
// Sets all 64,000 bytes of BackBuffer to colour.
void ClearBuffer(uint8_t colour);
// Copies BackBuffer to the visible frame.
void ShowBuffer();
// Writes one palette entry (levels 0..63).
void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
