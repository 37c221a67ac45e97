// The one triangle filler behind every variant's: the spans of a triangle into BackBuffer, all of
// their pixels or one colour of the checkerboard.
#pragma once

#include <cstdint>

#include "display/scan.h"
#include "display/span_store.h"
#include "display/surface.h"

// Fills the cells `Which` of every span of triangle P1 P2 P3 (clipped to the frame) with colour, in
// `frame` (a whole frame, as BackBuffer is): every pixel (All), the pixels with x + y even (Even) or
// those with x + y odd (Odd).
template <span_store::Cells Which>
inline void FillTriangleCellsInto(uint8_t* frame, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                  int32_t y3, uint8_t colour) {
    // One row's span, 0 <= left <= right <= 319 and 0 <= y <= 199.
    const auto span = [frame, colour](int32_t left, int32_t right, int32_t y) {
        const uint64_t cells = Which == span_store::Cells::All    ? ~0ull
                               : Which == span_store::Cells::Even ? span_store::EvenCells(y)
                                                                  : ~span_store::EvenCells(y);
        const int32_t rowStart = y * ScreenWidth;
        span_store::StoreSpan(frame, rowStart + left, rowStart + right, colour, cells);
    };
#if VELARO_SSE2
    // Four rows at a time, as the edge walk hands them over for triangles near the frame.
    const auto group = [frame, colour](int32_t y0, int32_t rows, __m128i left, __m128i right, __m128i draws) {
        span_store::StoreRows<Which>(frame, y0, rows, left, right, draws, colour);
    };
#else
    const auto group = 0;
#endif
    scan::ScanTriangleRows(x1, y1, x2, y2, x3, y3, span, group);
}

// The same into BackBuffer.
template <span_store::Cells Which>
inline void FillTriangleCells(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                              uint8_t colour) {
    FillTriangleCellsInto<Which>(BackBuffer, x1, y1, x2, y2, x3, y3, colour);
}
