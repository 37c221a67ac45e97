// Stores one span of a frame row sixteen (or eight) pixels at a time, all of them or only one
// colour of the checkerboard, for the span writers of both viewers.
#pragma once

#include <cstdint>
#include <cstring>

#include "machine/simd.h"

#include "machine/video.h"

namespace span_store {

// The bytes of a 64-bit word (first pixel lowest) that are checkerboard cells with x + y even on row
// y: the frame's rows are an even number of bytes long and its words start at multiples of 8 bytes,
// so a byte's column has the parity of its place in the word.
inline uint64_t EvenCells(int32_t y) { return (y & 1) ? 0xFF00FF00FF00FF00ull : 0x00FF00FF00FF00FFull; }

// Sets the bytes of `frame` from offset first to offset last (both inclusive, same row) to colour,
// only where `cells` has their byte set. Whole words in between are written at once; the word at
// each end keeps the bytes outside the span (and outside the cells) as they were.
__attribute__((noinline)) inline void StoreSpanByWords(uint8_t* frame, int32_t first, int32_t last, uint8_t colour, uint64_t cells) {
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

#if VELARO_SSE2

// Sixteen set bytes, then sixteen clear ones: the 16 bytes from 16 - n on have their first n set.
alignas(32) inline constexpr uint8_t LeadingBytes[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The first n bytes (0 <= n <= 16) of a 16-byte block set.
inline __m128i FirstBytes(int32_t n) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(LeadingBytes + 16 - n));
}

// `cells` as it applies to 16 bytes starting at `offset`: the pattern repeats every two bytes, so a
// block that starts on an odd offset sees it turned by one byte.
inline __m128i CellsAt(int32_t offset, uint64_t cells) {
    const uint64_t turned = (offset & 1) ? (cells >> 8 | cells << 56) : cells;
    return _mm_set1_epi64x(static_cast<long long>(turned));
}

// Sets the bytes of the 16-byte block at `offset` that `mask` selects to `paint`, keeping the others.
inline void MergeBlock(uint8_t* frame, int32_t offset, __m128i mask, __m128i paint) {
    __m128i* block = reinterpret_cast<__m128i*>(frame + offset);
    const __m128i old = _mm_loadu_si128(block);
    _mm_storeu_si128(block, _mm_or_si128(_mm_and_si128(mask, paint), _mm_andnot_si128(mask, old)));
}

#endif

// The same as StoreSpanByWords, in blocks of 16 bytes. A span of at most 16 bytes is one block from
// its first byte, masked to the span (the bytes after it are written back as they were read), unless
// that block would pass the frame's end, where the word path serves. A longer span is whole blocks
// from its first byte and one more block ending at its last byte; the two may overlap, and the bytes
// they share are set to the same colour twice. No byte outside first..last changes, and every block
// lies inside the frame of `frameBytes` bytes.
// (Always inlined: it runs once per row of every triangle.)
__attribute__((always_inline)) inline void StoreSpan(uint8_t* frame, int32_t first, int32_t last, uint8_t colour,
                                                     uint64_t cells, int32_t frameBytes = ScreenBytes) {
#if VELARO_SSE2
    const int32_t length = last - first + 1;
    const __m128i paint = _mm_set1_epi8(static_cast<char>(colour));
    if (length <= 16) {
        if (first <= frameBytes - 16) {
            MergeBlock(frame, first, _mm_and_si128(FirstBytes(length), CellsAt(first, cells)), paint);
            return;
        }
        StoreSpanByWords(frame, first, last, colour, cells);
        return;
    }
    const __m128i startCells = CellsAt(first, cells);
    int32_t offset = first;
    for (; offset + 16 <= last + 1; offset += 16) MergeBlock(frame, offset, startCells, paint);
    if (offset <= last) MergeBlock(frame, last - 15, CellsAt(last - 15, cells), paint);
#else
    (void)frameBytes;
    StoreSpanByWords(frame, first, last, colour, cells);
#endif
}

// Which cells of a frame row a filler sets.
enum class Cells { All, Even, Odd };

#if VELARO_SSE2

// Two tables of 16 checkerboard bytes followed by 16 clear ones: in [p], byte j (j < 16) is set when
// j + p is even. The 16 bytes from 16 - n (0 <= n <= 16) of table [p] thus have exactly those bytes
// i < n set for which 16 - n + i + p, or i + n + p, is even.
alignas(64) inline constexpr uint8_t LeadingCells[2][32] = {
    {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0},
    {0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF}};

// Rows y0..y0 + rows - 1 (rows <= 4) of one triangle: row y0 + k gets the cells of the span
// left[k]..right[k] where draws[k] is set (then 0 <= left[k] <= right[k] <= 319 and 0 <= y0 + k <= 199),
// and is not touched otherwise. The rows go in ascending order.
//
// A span of n <= 16 bytes whose block from its first byte lies inside the frame is that one block,
// masked to the span and its cells; any other span goes to StoreSpan. A row that is not drawn has
// n = 0 and its block at offset 0 with an empty mask, which writes every byte back as it was read.
// The block's mask comes from one table load: for the solid fill the first n bytes of LeadingBytes;
// for the checkerboard, byte i of the block is pixel x = left + i of row y, a wanted cell when
// x + y + odd is even (odd 1 for the odd cells), and since a row is an even number of bytes long,
// x has the parity of the span's first byte `first`. So table [p] at 16 - n with
// p = (first + y + odd + n) mod 2 has exactly the wanted bytes set (see LeadingCells).
template <Cells Which>
__attribute__((always_inline)) inline void StoreRows(uint8_t* frame, int32_t y0, int32_t rows, __m128i left,
                                                     __m128i right, __m128i draws, uint8_t colour) {
    const __m128i y = _mm_add_epi32(_mm_set1_epi32(y0), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i rowStart = _mm_add_epi32(_mm_slli_epi32(y, 8), _mm_slli_epi32(y, 6));  // y * 320
    const __m128i first = _mm_and_si128(draws, _mm_add_epi32(rowStart, left));
    const __m128i count = _mm_and_si128(draws, _mm_sub_epi32(right, _mm_sub_epi32(left, _mm_set1_epi32(1))));
    __m128i mask = _mm_sub_epi32(_mm_set1_epi32(16), count);  // where the mask starts in its table
    const uint8_t* table = LeadingBytes;
    if (Which != Cells::All) {
        const __m128i odd = _mm_set1_epi32(Which == Cells::Odd ? 1 : 0);
        const __m128i p = _mm_and_si128(_mm_add_epi32(_mm_add_epi32(first, y), _mm_add_epi32(count, odd)),
                                        _mm_set1_epi32(1));
        mask = _mm_add_epi32(mask, _mm_slli_epi32(p, 5));
        table = &LeadingCells[0][0];
    }
    alignas(16) int32_t firsts[4], counts[4], masks[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(firsts), first);
    _mm_store_si128(reinterpret_cast<__m128i*>(counts), count);
    _mm_store_si128(reinterpret_cast<__m128i*>(masks), mask);
    const __m128i paint = _mm_set1_epi8(static_cast<char>(colour));
    // Nearly always every drawn row of the group is one block inside the frame: then the rows need
    // no test each (a row that is not drawn has its empty block at offset 0).
    const __m128i wide = _mm_or_si128(_mm_cmpgt_epi32(count, _mm_set1_epi32(16)),
                                      _mm_cmpgt_epi32(first, _mm_set1_epi32(ScreenBytes - 16)));
    if (_mm_movemask_ps(_mm_castsi128_ps(wide)) == 0) {
        for (int k = 0; k < rows; ++k)
            MergeBlock(frame, firsts[k], _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + masks[k])), paint);
        return;
    }
    for (int k = 0; k < rows; ++k) {
        const int32_t start = firsts[k], n = counts[k];
        if (n <= 16 && start <= ScreenBytes - 16) {
            MergeBlock(frame, start, _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + masks[k])), paint);
        } else if (n > 0) {
            const uint64_t cells = Which == Cells::All ? ~0ull
                                   : Which == Cells::Even ? EvenCells(y0 + k)
                                                          : ~EvenCells(y0 + k);
            StoreSpan(frame, start, start + n - 1, colour, cells);
        }
    }
}

#endif

}  // namespace span_store
