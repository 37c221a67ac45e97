// The two-eye fillers: each eye's view on its own colour of a checkerboard.
#pragma once

#include <cstdint>

// Only the pixels (x, y) with x + y even: the left eye's view.
void FillTriangleEven(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour);
// Only the pixels (x, y) with x + y odd: the right eye's view.
void FillTriangleOdd(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour);
