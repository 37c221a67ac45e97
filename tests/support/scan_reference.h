// A literal, row-by-row transcription of the scan conversion rules, for checking the fillers against.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/numeric.h"

// One span of a reference triangle.
struct ReferenceSpan {
    int32_t left, right, y;
};

// The spans of triangle P1 P2 P3 exactly as the rules state them: every row from the clipped ymin to
// ymax, each of E1 = P1->P2, E2 = P2->P3, E3 = P3->P1 taking part when the row lies between its ends.
inline std::vector<ReferenceSpan> ReferenceSpans(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                                 int32_t y3) {
    std::vector<ReferenceSpan> spans;
    int32_t ymin = y1 < y2 ? y1 : y2;
    ymin = ymin < y3 ? ymin : y3;
    int32_t ymax = y1 > y2 ? y1 : y2;
    ymax = ymax > y3 ? ymax : y3;
    if (ymin < 0) ymin = 0;
    if (ymax > 199) ymax = 199;
    if (ymin > 199 || ymax < 0) return spans;
    const int32_t xs[3] = {x1, x2, x3}, ys[3] = {y1, y2, y3};
    const int32_t xe[3] = {x2, x3, x1}, ye[3] = {y2, y3, y1};
    int32_t dx[3], dy[3];
    for (int e = 0; e < 3; ++e) {
        dx[e] = WrapSub(xe[e], xs[e]);
        dy[e] = WrapSub(ye[e], ys[e]);
    }
    for (int32_t y = ymin; y <= ymax; ++y) {
        int32_t left = 320, right = -1;
        for (int e = 0; e < 3; ++e) {
            if (!((ys[e] >= y || ye[e] >= y) && (ys[e] <= y || ye[e] <= y))) continue;
            if (ys[e] == ye[e]) continue;
            const int32_t x = WrapAdd(xs[e], WrapDiv(WrapMul(WrapSub(y, ys[e]), dx[e]), dy[e]));
            if (x < left) left = x;
            if (x > right) right = x;
        }
        if (left < 0) left = 0;
        if (right > 319) right = 319;
        if (left <= right) spans.push_back({left, right, y});
    }
    return spans;
}

// Paints the reference spans into a 320 x 200 frame: every pixel, or only those with x + y of the
// given parity (0 even, 1 odd) when parity is not -1.
inline void PaintReference(std::vector<uint8_t>& frame, const std::vector<ReferenceSpan>& spans, uint8_t colour,
                           int parity) {
    for (const ReferenceSpan& s : spans)
        for (int32_t x = s.left; x <= s.right; ++x)
            if (parity < 0 || ((x + s.y) & 1) == parity) frame[static_cast<size_t>(s.y) * 320 + x] = colour;
}
