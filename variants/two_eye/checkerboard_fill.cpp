// The two-eye fillers: the even cells (x + y even) of the spans for the left view, the odd cells for
// the right view, so that the two views share the frame as a checkerboard.
#include "variants/two_eye/checkerboard_fill.h"

#include "display/fill_cells.h"

void FillTriangleEven(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour) {
    FillTriangleCells<span_store::Cells::Even>(x1, y1, x2, y2, x3, y3, colour);
}

void FillTriangleOdd(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour) {
    FillTriangleCells<span_store::Cells::Odd>(x1, y1, x2, y2, x3, y3, colour);
}
