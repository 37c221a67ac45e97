// The keyboard of the PC, ours: a 16-key buffer, key waiting, read key.
#pragma once

#include <cstdint>

// Keys the buffer holds; an extended key counts as one.
constexpr int KeyBufferSize = 16;

// True when a key waits in the buffer (or the viewer was asked to close), without taking it.
bool KeyPressed();

// Takes one key. An extended key reads as 0, then its scan code on the next read.
// When the viewer was asked to close (window closed, SIGINT, SIGTERM, SIGHUP) it reads as Escape (27).
// With nothing waiting it waits for the next key, as the PC's keyboard service does; it returns 0
// only when no key can come any more (no input backend).
uint8_t ReadKey();

// Puts a key (an extended key: 0 then its scan code) into the buffer; dropped while the buffer is
// full. Returns whether it was stored.
bool PushKey(uint8_t character, bool extended);
// Keys waiting in the buffer (an extended key of which the 0 has been read still counts).
int KeyBufferUsed();
// Empties the buffer and forgets a close request (system/termination_signals.h).
void ResetKeyboard();
// True when an Escape (not an extended key) waits in the buffer, without taking any key.
bool EscapeWaiting();
