// The triangle scan converter: one flat triangle into BackBuffer, clipped to the frame.
#pragma once

#include <cstdint>

// Mono: every pixel of every span.
void FillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour);
// Stereo: only the pixels (x, y) with x + y even.
void FillTriangleEven(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour);
// Stereo: only the pixels (x, y) with x + y odd.
void FillTriangleOdd(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour);
