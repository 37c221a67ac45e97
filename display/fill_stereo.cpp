// The stereo viewer's fillers: the even cells (x + y even) of the spans for the left view, the odd
// cells for the right view, so that the two views share the frame as a checkerboard.
#include "display/fill.h"
#include "display/scan.h"
#include "display/span_store.h"
#include "display/surface.h"

namespace {

// The pixels of row y from left to right with x + y even.
inline void FillEvenCells(int16_t left, int16_t right, int16_t y, uint8_t colour) {
    const int32_t rowStart = y * ScreenWidth;
    span_store::StoreSpan(BackBuffer, rowStart + left, rowStart + right, colour, span_store::EvenCells(y));
}

// The pixels of row y from left to right with x + y odd.
inline void FillOddCells(int16_t left, int16_t right, int16_t y, uint8_t colour) {
    const int32_t rowStart = y * ScreenWidth;
    span_store::StoreSpan(BackBuffer, rowStart + left, rowStart + right, colour, ~span_store::EvenCells(y));
}

}  // namespace

void FillTriangleEven(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour) {
    scan::ScanTriangleRows(
        x1, y1, x2, y2, x3, y3,
        [colour](int32_t left, int32_t right, int32_t y) {
            FillEvenCells(static_cast<int16_t>(left), static_cast<int16_t>(right), static_cast<int16_t>(y), colour);
        },
        [colour](int32_t y0, int32_t rows, __m128i left, __m128i right, __m128i draws) {
            span_store::StoreRows<span_store::Cells::Even>(BackBuffer, y0, rows, left, right, draws, colour);
        });
}

void FillTriangleOdd(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour) {
    scan::ScanTriangleRows(
        x1, y1, x2, y2, x3, y3,
        [colour](int32_t left, int32_t right, int32_t y) {
            FillOddCells(static_cast<int16_t>(left), static_cast<int16_t>(right), static_cast<int16_t>(y), colour);
        },
        [colour](int32_t y0, int32_t rows, __m128i left, __m128i right, __m128i draws) {
            span_store::StoreRows<span_store::Cells::Odd>(BackBuffer, y0, rows, left, right, draws, colour);
        });
}
