// Our 8 x 8 console font for the graphics screen.
#pragma once

#include <cstdint>

// The eight rows of the glyph of a code page 437 byte, top row first, bit 7 the leftmost pixel.
const uint8_t* FontGlyph(uint8_t code);
