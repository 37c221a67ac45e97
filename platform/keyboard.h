// The keyboard of the PC, ours: a 16-key buffer, key waiting, read key.
#pragma once

#include <cstdint>

constexpr int KeyBufferSize = 16;

// True when a key waits in the buffer (or the viewer was asked to close), without taking it.
bool KeyPressed();

// Takes one key. An extended key reads as 0, then its scan code on the next read.
// When the viewer was asked to close (window closed, SIGINT, SIGTERM) it reads as Escape (27).
// With nothing waiting it returns 0 at once.
uint8_t ReadKey();

// Puts one byte into the buffer; dropped when the buffer is full. Returns whether it was stored.
bool PushKeyByte(uint8_t value);
// Puts a whole key (an extended key as 0 + scan code) into the buffer; dropped whole when it does not fit.
bool PushKey(uint8_t character, bool extended);
// Bytes waiting in the buffer.
int KeyBufferUsed();
// Empties the buffer and forgets a close request.
void ResetKeyboard();

// The viewer was asked to close: from now on a key is always waiting and it reads as Escape.
void RequestClose();
bool CloseRequested();
