// Code page 437 as the terminal shows it.
#pragma once

#include <cstdint>

// The UTF-8 text of a code page 437 byte. Control bytes 1..31 and 127 give their code page 437
// glyphs (so no byte can act as a terminal control), 0 gives a blank.
const char* Cp437ToUtf8(uint8_t code);
