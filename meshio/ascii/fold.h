// The upper-case table with accent folding of code page 437, for one byte at a time.
#pragma once

#include <array>
#include <cstdint>

// FoldTable[c] is the byte UpperFold puts in place of c: a to z become A to Z, the accented small
// vowels and the two c cedillas of code page 437 become bare capitals, every other byte stays.
extern const std::array<uint8_t, 256> FoldTable;

inline uint8_t FoldChar(uint8_t c) { return FoldTable[c]; }
