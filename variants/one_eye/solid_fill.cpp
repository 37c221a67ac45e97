// The one-view filler: every pixel of every span of the triangle.
#include "variants/one_eye/solid_fill.h"

#include "display/fill_cells.h"

void FillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour) {
    FillTriangleCells<span_store::Cells::All>(x1, y1, x2, y2, x3, y3, colour);
}
