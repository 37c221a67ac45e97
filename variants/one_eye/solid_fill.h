// The one-view filler: every pixel of every span.
#pragma once

#include <cstdint>

void FillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, uint8_t colour);
