// The edge walk shared by every triangle filler: clipped spans of one triangle, row by row.
#pragma once

#include <array>
#include <cstdint>

#include "display/scan_small.h"
#include "machine/numeric.h"
#include "machine/simd.h"
#include "machine/video.h"

namespace scan {

// Exact 32-bit division n div d (truncating toward zero, INT32_MIN div -1 = INT32_MIN, as WrapDiv)
// by a divisor that is fixed for one edge. For |d| >= 2 the quotient of the magnitudes is the high
// half of |n| x m with m = ceil(2^64 / |d|): write |n| = q|d| + r with 0 <= r < |d| and
// m|d| = 2^64 + e with 0 <= e < |d|; then |n| m / 2^64 = q + (r + |n| e / 2^64) / |d|, and since
// |n| <= 2^31, |n| e / 2^64 < 1 <= |d| - r, so the floor is exactly q. For |d| = 1, m is 0 and the
// quotient is |n| itself. The sign is then applied as truncation does: negative when the signs differ.
class EdgeDivisor {
public:
    explicit EdgeDivisor(int32_t d) {
        const uint32_t ad = d < 0 ? 0u - static_cast<uint32_t>(d) : static_cast<uint32_t>(d);
        magic_ = ad < MagicCount ? Magic()[ad] : UINT64_MAX / ad + 1;
        oneMask_ = ad == 1 ? ~0u : 0u;
        signMask_ = d < 0 ? ~0u : 0u;
    }

    int32_t Divide(int32_t n) const {
        const uint32_t sn = n < 0 ? ~0u : 0u;
        const uint32_t an = (static_cast<uint32_t>(n) ^ sn) - sn;  // |n|, 2^31 for INT32_MIN
        const uint32_t q = HighHalf(magic_, an) + (an & oneMask_);
        const uint32_t s = sn ^ signMask_;
        return static_cast<int32_t>((q ^ s) - s);  // 2^31 wraps to INT32_MIN, as the CPU gives it
    }

private:
    // Bits 64 and up of the product m x n (m below 2^64, n at most 2^31): a number below 2^31.
    static uint32_t HighHalf(uint64_t m, uint32_t n) {
#if VELARO_WIDE_MULTIPLY
        __extension__ typedef unsigned __int128 Wide;
        return static_cast<uint32_t>((static_cast<Wide>(m) * n) >> 64);
#else
        // Two 32 x 32-bit products; their sum stays below 2^64, so nothing is lost.
        const uint64_t low = (m & 0xFFFFFFFFu) * n;
        const uint64_t high = (m >> 32) * n;
        return static_cast<uint32_t>((high + (low >> 32)) >> 32);
#endif
    }

    static constexpr uint32_t MagicCount = 1024;  // divisors below this come from the table

    static const std::array<uint64_t, MagicCount>& Magic() {
        static constexpr std::array<uint64_t, MagicCount> table = [] {
            std::array<uint64_t, MagicCount> t{};
            for (uint32_t d = 2; d < MagicCount; ++d) t[d] = UINT64_MAX / d + 1;
            return t;
        }();
        return table;
    }

    uint64_t magic_;
    uint32_t oneMask_;
    uint32_t signMask_;
};

// One edge from its start (xs, ys) towards its end, with its differences taken once.
class Edge {
public:
    Edge(int32_t xs, int32_t ys, int32_t xe, int32_t ye)
        : xs_(xs), ys_(ys), dx_(WrapSub(xe, xs)), divisor_(WrapSub(ye, ys) == 0 ? 1 : WrapSub(ye, ys)) {}

    // x = xs + ((y - ys) * dx) div dy: product first, 32-bit wrapping, quotient truncated toward zero.
    int32_t At(int32_t y) const { return WrapAdd(xs_, divisor_.Divide(WrapMul(WrapSub(y, ys_), dx_))); }

private:
    int32_t xs_, ys_, dx_;
    EdgeDivisor divisor_;  // a horizontal edge never takes part, so its divisor is never used
};

// The rows ymin..ymax (clipped to the frame) of a triangle whose corners may lie anywhere, with its
// corners ranked by row as top, middle and bottom (indices 0..2 of P1, P2, P3): every step wraps as
// 32-bit arithmetic does, and each edge takes part in exactly the rows between its ends. Kept out of
// line, away from the short road that nearly every triangle takes.
template <typename SpanWriter>
__attribute__((noinline)) void ScanFarTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                               int32_t y3, int top, int middle, int bottom, int32_t ymin,
                                               int32_t ymax, SpanWriter write) {
    const int32_t ys[3] = {y1, y2, y3};
    const int32_t yTop = ys[top], yMiddle = ys[middle], yBottom = ys[bottom];
    // One row: the span between the smallest and largest intersection, clipped at the frame's sides
    // (left is not limited from above, nor right from below, so a span wholly outside is dropped).
    const auto row = [&write](int32_t y, int32_t left, int32_t right) {
        if (left < 0) left = 0;
        if (right > ScreenWidth - 1) right = ScreenWidth - 1;
        if (left <= right) write(left, right, y);
    };

    const Edge edges[3] = {Edge(x1, y1, x2, y2), Edge(x2, y2, x3, y3), Edge(x3, y3, x1, y1)};
    const Edge& full = edges[(middle + 1) % 3];   // top to bottom
    const Edge& upper = edges[(bottom + 1) % 3];  // top to middle
    const Edge& lower = edges[(top + 1) % 3];     // middle to bottom
    const auto pair = [&row](int32_t y, int32_t a, int32_t b) { row(y, a < b ? a : b, a < b ? b : a); };

    // Rows above the middle one: the full edge and the upper one (none when top and middle share a row).
    // (The bounds are taken in 64 bits: the middle row may lie anywhere in the 32-bit range.)
    const int64_t aboveMiddle = static_cast<int64_t>(yMiddle) - 1;
    const int64_t lastAbove = aboveMiddle < ymax ? aboveMiddle : ymax;
    for (int32_t y = ymin; y <= lastAbove; ++y) pair(y, full.At(y), upper.At(y));

    // The middle row: the full edge and each short edge that is not horizontal.
    if (yMiddle >= ymin && yMiddle <= ymax) {
        int32_t left = full.At(yMiddle), right = left;
        if (yTop != yMiddle) {
            const int32_t x = upper.At(yMiddle);
            left = x < left ? x : left;
            right = x > right ? x : right;
        }
        if (yMiddle != yBottom) {
            const int32_t x = lower.At(yMiddle);
            left = x < left ? x : left;
            right = x > right ? x : right;
        }
        row(yMiddle, left, right);
    }

    // Rows below the middle one: the full edge and the lower one.
    const int64_t belowMiddle = static_cast<int64_t>(yMiddle) + 1;
    const int64_t firstBelow = belowMiddle > ymin ? belowMiddle : ymin;
    for (int64_t y = firstBelow; y <= ymax; ++y) {
        const auto row32 = static_cast<int32_t>(y);
        pair(row32, full.At(row32), lower.At(row32));
    }
}

// Fills the triangle P1 P2 P3: for every row of the frame that it covers, the span from the smallest
// to the largest intersection of the edges that take part in that row, clipped to the frame, goes to
// write(left, right, y) with 0 <= left <= right <= 319 and 0 <= y <= 199.
//
// The edges are E1 = P1->P2, E2 = P2->P3, E3 = P3->P1, each evaluated from its own start, so the
// winding decides the rounding. An edge takes part in the rows between its two ends, both included,
// and a horizontal one in none. With the corners ranked by row as top, middle and bottom, that is:
// the edge from top to bottom in every row, the edge from top to middle in the rows down to the
// middle one, and the edge from middle to bottom from the middle row on. So each row meets two edges
// (three at the middle row) and no row needs a table of its own.
//
// When every corner lies within SmallLimit of the origin, the rows go four at a time to
// group(y0, rows, left, right, draws) instead, as ScanSmallTriangle describes; every other triangle's spans
// go to write. Both see the same spans in the same order.
template <typename SpanWriter, typename GroupWriter>
inline void ScanTriangleRows(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                             SpanWriter write, GroupWriter group) {
    // Rank the corners by row. With E1, E2, E3 held at 0, 1, 2, the edge opposite corner k is (k + 1) mod 3.
    // (Arithmetic on the comparisons rather than branches: the corners' order changes from one
    // triangle to the next, so a branch on it would often be guessed wrong.)
    const int secondAbove = y2 < y1, secondBelow = y2 > y1;
    const int32_t yHigh = secondAbove ? y2 : y1, yLow = secondBelow ? y2 : y1;
    const int thirdAbove = y3 < yHigh, thirdBelow = y3 > yLow;
    const int top = secondAbove + thirdAbove * (2 - secondAbove);
    const int bottom = secondBelow + thirdBelow * (2 - secondBelow);
    const int32_t yTop = thirdAbove ? y3 : yHigh, yBottom = thirdBelow ? y3 : yLow;
    if (yTop == yBottom) return;  // three corners on one row: every edge is horizontal
    const int middle = 3 - top - bottom;

    // Vertical clipping: rows 0..199 of the extent, nothing when it lies wholly above or below.
    const int32_t ymin = yTop < 0 ? 0 : yTop;
    const int32_t ymax = yBottom > ScreenHeight - 1 ? ScreenHeight - 1 : yBottom;
    if (ymin > ScreenHeight - 1 || ymax < 0) return;

#if VELARO_SSE2
    if (AllSmall(x1, y1, x2, y2, x3, y3)) {
        const SmallEdge edges[3] = {MakeSmallEdge(x1, y1, x2, y2), MakeSmallEdge(x2, y2, x3, y3),
                                    MakeSmallEdge(x3, y3, x1, y1)};
        // The lower edge takes over at the middle row, unless it is horizontal.
        const int32_t yMiddle = y1 + y2 + y3 - yTop - yBottom;
        const int32_t split = yMiddle == yBottom ? yMiddle + 1 : yMiddle;
        ScanSmallTriangle(edges[(middle + 1) % 3], edges[(bottom + 1) % 3], edges[(top + 1) % 3], ymin, ymax,
                          split, group);
        return;
    }
#else
    (void)group;
#endif

    ScanFarTriangle(x1, y1, x2, y2, x3, y3, top, middle, bottom, ymin, ymax, write);
}

// The spans of triangle P1 P2 P3 as ScanTriangleRows finds them, every one to write(left, right, y) with
// 0 <= left <= right <= 319 and 0 <= y <= 199, in ascending rows.
template <typename SpanWriter>
inline void ScanTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                         SpanWriter write) {
#if VELARO_SSE2
    const auto group = [&write](int32_t y0, int32_t, __m128i left, __m128i right, __m128i draws) {
        alignas(16) int32_t l[4], r[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(l), left);
        _mm_store_si128(reinterpret_cast<__m128i*>(r), right);
        const int rows = _mm_movemask_ps(_mm_castsi128_ps(draws));
        for (int k = 0; k < 4; ++k)
            if (rows & (1 << k)) write(l[k], r[k], y0 + k);
    };
#else
    const auto group = 0;
#endif
    ScanTriangleRows(x1, y1, x2, y2, x3, y3, write, group);
}

}  // namespace scan
