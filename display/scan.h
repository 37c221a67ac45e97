// The edge walk shared by every triangle filler: clipped spans of one triangle, row by row.
#pragma once

#include <cstdint>

#include "platform/numeric.h"
#include "platform/video.h"

namespace scan {

// Exact 32-bit division n div d (truncating toward zero, INT32_MIN div -1 = INT32_MIN, as WrapDiv)
// by a divisor that is fixed for one edge. For |d| >= 2 the quotient of the magnitudes comes from
// one multiplication by m = ceil(2^64 / |d|): with |n| = q|d| + r, 0 <= r < |d|, the product
// |n| m / 2^64 = q + (r + |n| e / 2^64) / |d| where e = m|d| - 2^64 < |d|, and |n| e / 2^64 < 1
// because |n| <= 2^31, so the floor is exactly q. The sign follows the operands, as in truncation.
class EdgeDivisor {
public:
    explicit EdgeDivisor(int32_t d)
        : magnitude_(d < 0 ? 0u - static_cast<uint32_t>(d) : static_cast<uint32_t>(d)),
          negative_(d < 0),
          magic_(magnitude_ > 1 ? UINT64_MAX / magnitude_ + 1 : 0) {}

    int32_t Divide(int32_t n) const {
        if (magnitude_ == 1) return negative_ ? WrapSub(0, n) : n;
        const bool negativeN = n < 0;
        const uint32_t an = negativeN ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
        const auto q = static_cast<uint32_t>((static_cast<Wide>(magic_) * an) >> 64);  // <= 2^30
        return negativeN != negative_ ? -static_cast<int32_t>(q) : static_cast<int32_t>(q);
    }

private:
    __extension__ typedef unsigned __int128 Wide;
    uint32_t magnitude_;
    bool negative_;
    uint64_t magic_;
};

// One edge from its start (xs, ys) to its end (xe, ye), its differences taken once.
struct Edge {
    int32_t xs, ys, ye;
    int32_t dx, dy;
};

inline Edge MakeEdge(int32_t xs, int32_t ys, int32_t xe, int32_t ye) {
    return Edge{xs, ys, ye, WrapSub(xe, xs), WrapSub(ye, ys)};
}

// Folds the intersections of one edge with rows ymin..ymax into left and right (indexed by row).
// An edge takes part in the rows between its two ends, both included; a horizontal one in none.
inline void WalkEdge(const Edge& edge, int32_t ymin, int32_t ymax, int32_t* left, int32_t* right) {
    if (edge.dy == 0) return;  // horizontal: the other two edges cover its rows
    const int32_t low = edge.ys < edge.ye ? edge.ys : edge.ye;
    const int32_t high = edge.ys < edge.ye ? edge.ye : edge.ys;
    const int32_t first = low > ymin ? low : ymin;
    const int32_t last = high < ymax ? high : ymax;
    if (first > last) return;
    const EdgeDivisor divisor(edge.dy);
    for (int32_t y = first; y <= last; ++y) {
        // x = xs + ((y - ys) * dx) div dy: product first, 32-bit wrapping, quotient truncated.
        const int32_t x = WrapAdd(edge.xs, divisor.Divide(WrapMul(WrapSub(y, edge.ys), edge.dx)));
        if (x < left[y]) left[y] = x;
        if (x > right[y]) right[y] = x;
    }
}

// Fills the triangle P1 P2 P3: for every row of the frame that it covers, the span from the smallest
// to the largest edge intersection, clipped to the frame, goes to write(left, right, y) with
// 0 <= left <= right <= 319 and 0 <= y <= 199. Edges E1 = P1->P2, E2 = P2->P3, E3 = P3->P1, each
// evaluated from its start, so the winding decides the rounding.
template <typename SpanWriter>
inline void ScanTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                         SpanWriter write) {
    int32_t ymin = y1, ymax = y1;
    if (y2 < ymin) ymin = y2;
    if (y3 < ymin) ymin = y3;
    if (y2 > ymax) ymax = y2;
    if (y3 > ymax) ymax = y3;
    if (ymin < 0) ymin = 0;                          // clip to the top row
    if (ymax > ScreenHeight - 1) ymax = ScreenHeight - 1;  // clip to the bottom row
    if (ymin > ScreenHeight - 1 || ymax < 0) return;  // wholly below or above the frame

    int32_t left[ScreenHeight];
    int32_t right[ScreenHeight];
    for (int32_t y = ymin; y <= ymax; ++y) {
        left[y] = ScreenWidth;  // 320: beyond any column
        right[y] = -1;
    }
    WalkEdge(MakeEdge(x1, y1, x2, y2), ymin, ymax, left, right);
    WalkEdge(MakeEdge(x2, y2, x3, y3), ymin, ymax, left, right);
    WalkEdge(MakeEdge(x3, y3, x1, y1), ymin, ymax, left, right);

    for (int32_t y = ymin; y <= ymax; ++y) {
        int32_t l = left[y];
        int32_t r = right[y];
        if (l < 0) l = 0;                              // left is not limited from above
        if (r > ScreenWidth - 1) r = ScreenWidth - 1;  // nor right from below
        if (l <= r) write(l, r, y);
    }
}

}  // namespace scan
