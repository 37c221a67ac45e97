// A thumbnail made of the frame: the part the scene covers, scaled evenly to fit a square, on transparency.
#pragma once

#include <cstdint>

#include "system/png_file.h"

// The scene's part of a width x height frame rendered twice, on two backgrounds (the pixels that
// differ are the background's), with a margin of one frame pixel, scaled evenly (square pixels)
// so that its longer side is `size`: each thumbnail pixel the mean of 4 x 4 samples, its alpha the
// share of them that the scene covers. Palette: 8-bit levels, 3 per entry. A frame that the scene
// does not cover gives the whole frame, transparent.
RgbaImage ThumbnailPicture(const uint8_t* onFirst, const uint8_t* onSecond, int width, int height,
                           const uint8_t* palette, int size);
