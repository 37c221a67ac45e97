// Frame merges, sixteen bytes at a time where SSE2 is there.
#include "display/frame_merge.h"

#include <cstring>

#include "display/span_store.h"
#include "machine/simd.h"
#include "machine/video.h"

// Combines two whole frames in place, byte by byte at equal offsets: one merge picks bytes by a
// checkerboard mask that alternates from row to row, the other by whether the source byte is
// nonzero. Neither waits for a thread, so `from` must be finished before the call.
void MergeEvenCells(uint8_t* into, const uint8_t* from) {
    for (int32_t y = 0; y < ScreenHeight; ++y) {
        const uint64_t cells = span_store::EvenCells(y);
        const int32_t row = y * ScreenWidth;
        int32_t x = 0;
#if VELARO_SSE2
        const __m128i mask = _mm_set1_epi64x(static_cast<long long>(cells));
        for (; x + 16 <= ScreenWidth; x += 16) {
            __m128i* to = reinterpret_cast<__m128i*>(into + row + x);
            const __m128i a = _mm_loadu_si128(to);
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + row + x));
            _mm_storeu_si128(to, _mm_or_si128(_mm_and_si128(mask, b), _mm_andnot_si128(mask, a)));
        }
#endif
        // A 320-byte row is exactly twenty blocks of sixteen, so after the SSE2 loop nothing is
        // left here; without SSE2 this loop does the whole row.
        for (; x < ScreenWidth; x += 8) {
            uint64_t a, b;
            std::memcpy(&a, into + row + x, 8);
            std::memcpy(&b, from + row + x, 8);
            a = (a & ~cells) | (b & cells);
            std::memcpy(into + row + x, &a, 8);
        }
    }
}

void MergePainted(uint8_t* into, const uint8_t* from) {
    int32_t i = 0;
#if VELARO_SSE2
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= ScreenBytes; i += 16) {
        __m128i* to = reinterpret_cast<__m128i*>(into + i);
        const __m128i a = _mm_loadu_si128(to);
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // 0xFF where b is 0, so a survives only there: a = 7 with b = 0 stays 7, with b = 5
        // becomes 5.
        const __m128i unpainted = _mm_cmpeq_epi8(b, zero);
        _mm_storeu_si128(to, _mm_or_si128(b, _mm_and_si128(unpainted, a)));
    }
#endif
    for (; i < ScreenBytes; ++i)
        if (from[i] != 0) into[i] = from[i];
}
