// Stores one span of a frame row eight pixels at a time, all of them or only one colour of the
// checkerboard, for the span writers of both viewers.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/video.h"

namespace span_store {

// The bytes of a 64-bit word (first pixel lowest) that are checkerboard cells with x + y even on row
// y: the frame's rows are an even number of bytes long and its words start at multiples of 8 bytes,
// so a byte's column has the parity of its place in the word.
inline uint64_t EvenCells(int32_t y) { return (y & 1) ? 0xFF00FF00FF00FF00ull : 0x00FF00FF00FF00FFull; }

// Sets the bytes of `frame` from offset first to offset last (both inclusive, same row) to colour,
// only where `cells` has their byte set. Whole words in between are written at once; the word at
// each end keeps the bytes outside the span (and outside the cells) as they were.
inline void StoreSpan(uint8_t* frame, int32_t first, int32_t last, uint8_t colour, uint64_t cells) {
    const uint64_t paint = 0x0101010101010101ull * colour;
    const int32_t firstWord = first >> 3, lastWord = last >> 3;
    const uint64_t head = ~0ull << ((first & 7) * 8);       // bytes from `first` to the word's end
    const uint64_t tail = ~0ull >> ((7 - (last & 7)) * 8);  // bytes from the word's start to `last`
    const bool oneWord = firstWord == lastWord;
    const auto merge = [frame, paint](int32_t word, uint64_t mask) {
        uint64_t v;
        std::memcpy(&v, frame + 8 * word, 8);
        v = (v & ~mask) | (paint & mask);
        std::memcpy(frame + 8 * word, &v, 8);
    };
    // The first word, then the last one; when they are the same word the second merge changes nothing.
    merge(firstWord, head & (oneWord ? tail : ~0ull) & cells);
    for (int32_t word = firstWord + 1; word < lastWord; ++word) merge(word, cells);
    merge(lastWord, oneWord ? 0 : tail & cells);
}

}  // namespace span_store
