// The mouse service of the PC, ours: int 33h function 3.
#pragma once

#include <cstdint>

// Int 33h function 3: button bits (1 left, 2 right, 4 middle), column and row, as the last input
// (TakeInput, input_events.h) left them. The window reports the picture's column 0..319 and row
// 0..199 under the pointer, held at the edges; the script player the position of its last mouse line.
void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row);
