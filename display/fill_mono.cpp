// The mono viewer's filler: every pixel of every span of the triangle.
#include "display/fill.h"
#include "display/scan.h"
#include "display/span_store.h"
#include "display/surface.h"

namespace {

// Sets every pixel of row y from left to right (0 <= left <= right <= 319, 0 <= y <= 199).
inline void FillSpan(int16_t left, int16_t right, int16_t y, uint8_t colour) {
    const int32_t rowStart = y * ScreenWidth;
    span_store::StoreSpan(BackBuffer, rowStart + left, rowStart + right, colour, ~0ull);
}

}  // namespace

void FillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour) {
    scan::ScanTriangleRows(
        x1, y1, x2, y2, x3, y3,
        [colour](int32_t left, int32_t right, int32_t y) {
            FillSpan(static_cast<int16_t>(left), static_cast<int16_t>(right), static_cast<int16_t>(y), colour);
        },
        [colour](int32_t y0, int32_t rows, __m128i left, __m128i right, __m128i draws) {
            span_store::StoreRows<span_store::Cells::All>(BackBuffer, y0, rows, left, right, draws, colour);
        });
}
