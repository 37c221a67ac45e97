// The rows of a triangle whose corners all lie near the frame, four rows at a time, in exact single
// precision arithmetic; used by the edge walk of display/scan.h.
#pragma once

#include <cstdint>

#include "machine/simd.h"

namespace scan {

// Corners within this distance of the origin keep every step of an edge small: with rows 0..199,
// |y - ys| <= 2247 and |dx| <= 4096, so the product (y - ys) * dx stays below 2^24, no 32-bit step
// wraps, and every value involved is an integer that a single holds exactly. Then the quotient taken
// in single precision truncates to exactly (y - ys) * dx div dy: the division is correctly rounded,
// an integer quotient is exact, and any other lies at least 1 / |dy| from the nearest integers while
// the rounding error is below |q| 2^-24 < 2^24 / |dy| 2^-24 = 1 / |dy|.
constexpr int32_t SmallLimit = 2048;

// Whether all six lie in -SmallLimit..SmallLimit - 1 (within the limit, one short of it above), with
// one test: v + SmallLimit, taken without sign, is below 2 SmallLimit (a power of two) exactly for
// those, and six values are all below a power of two exactly when their bits or'ed together are.
inline bool AllSmall(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    const auto lifted = [](int32_t v) { return static_cast<uint32_t>(v) + static_cast<uint32_t>(SmallLimit); };
    return (lifted(x1) | lifted(y1) | lifted(x2) | lifted(y2) | lifted(x3) | lifted(y3)) < 2u * SmallLimit;
}

#if VELARO_SSE2

// One edge in the four lanes of a vector: its start and its differences (dy of a horizontal edge is
// taken as 1; such an edge is never chosen for a row).
struct SmallEdge {
    __m128i xs, ys;
    __m128 dx, dy;
};

inline SmallEdge MakeSmallEdge(int32_t xs, int32_t ys, int32_t xe, int32_t ye) {
    const int32_t dy = ye - ys;
    return {_mm_set1_epi32(xs), _mm_set1_epi32(ys), _mm_set1_ps(static_cast<float>(xe - xs)),
            _mm_set1_ps(static_cast<float>(dy == 0 ? 1 : dy))};
}

// x = xs + ((y - ys) * dx) div dy for the four rows in y.
inline __m128i SmallEdgeAt(const SmallEdge& e, __m128i y) {
    const __m128 product = _mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(y, e.ys)), e.dx);  // exact
    return _mm_add_epi32(e.xs, _mm_cvttps_epi32(_mm_div_ps(product, e.dy)));
}

inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Rows ymin..ymax of a small triangle: in each, the full edge (top to bottom) and one short edge, the
// upper one above the split row and the lower one from it on. At the middle row both short edges give
// the middle corner's x exactly, so one of them suffices there. The rows go four at a time to
// group(y0, rows, left, right, draws): lane k is row y0 + k with its span clipped at the sides, rows
// (1..4) is how many of the lanes are rows up to ymax, and draws has lane k set exactly when that row
// is one of ymin..ymax and its clipped span is not empty (left <= right). Lanes past ymax hold
// meaningless values; the groups come in ascending rows.
template <typename Group>
inline void ScanSmallTriangle(const SmallEdge& full, const SmallEdge& upper, const SmallEdge& lower,
                              int32_t ymin, int32_t ymax, int32_t split, Group group) {
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i splitRow = _mm_set1_epi32(split);
    const __m128i pastLast = _mm_set1_epi32(ymax + 1);
    const __m128i lastColumn = _mm_set1_epi32(319);
    for (int32_t y0 = ymin; y0 <= ymax; y0 += 4) {
        const __m128i y = _mm_add_epi32(_mm_set1_epi32(y0), lanes);
        const __m128i a = SmallEdgeAt(full, y);
        const __m128i b = Select(_mm_cmplt_epi32(y, splitRow), SmallEdgeAt(upper, y), SmallEdgeAt(lower, y));
        const __m128i aFirst = _mm_cmplt_epi32(a, b);
        __m128i l = Select(aFirst, a, b);
        __m128i r = Select(aFirst, b, a);
        l = _mm_andnot_si128(_mm_srai_epi32(l, 31), l);            // left < 0 becomes 0
        r = Select(_mm_cmpgt_epi32(r, lastColumn), lastColumn, r);  // right > 319 becomes 319
        const __m128i draws = _mm_andnot_si128(_mm_cmpgt_epi32(l, r), _mm_cmplt_epi32(y, pastLast));
        group(y0, ymax - y0 < 3 ? ymax - y0 + 1 : 4, l, r, draws);
    }
}

#endif

}  // namespace scan
