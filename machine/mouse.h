// The mouse service of the PC, ours: int 33h function 3.
#pragma once

#include <cstdint>

// Int 33h function 3: button bits (1 left, 2 right, 4 middle), column and row.
// The window reports the picture's column 0..319 and row 0..199 under the pointer, held at the edges.
// The script player first runs its lines (see frontends/script/script_player.h), then reports its mouse state.
void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row);

// Called by the view loop between passes 2 and 3 of the cross, while it stands on the screen.
// The window presents the frame and waits for the next display refresh or for input; the script player
// returns at once.
void CrossShown();
