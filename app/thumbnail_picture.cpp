// The thumbnail's pixels: the covered part of the frame found, cropped and scaled with 4 x 4 samples.
#include "app/thumbnail_picture.h"

#include <algorithm>

namespace {
constexpr int Samples = 4;  // per axis, in each thumbnail pixel
}  // namespace

// A pixel counts as covered when both frames hold the same palette index, so the two must be drawn
// on different background indexes. The covered box is cropped, scaled and averaged into colour and
// alpha.
RgbaImage ThumbnailPicture(const uint8_t* onFirst, const uint8_t* onSecond, int width, int height,
                           const uint8_t* palette, int size) {
    const auto covered = [&](int x, int y) {
        const size_t i = static_cast<size_t>(y) * width + x;
        return onFirst[i] == onSecond[i];
    };
    // Inverted bounds let the first covered pixel set all four; right stays -1 if there is none.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (covered(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // With nothing covered the whole frame is the crop, and the picture comes out fully
    // transparent.
    if (right < 0) {
        left = top = 0;
        right = width - 1;
        bottom = height - 1;
    } else {
        // One pixel of margin, clamped so that no sample reads outside the frame.
        left = std::max(0, left - 1);
        top = std::max(0, top - 1);
        right = std::min(width - 1, right + 1);
        bottom = std::min(height - 1, bottom + 1);
    }
    const long cropW = right - left + 1, cropH = bottom - top + 1;
    // The longer side becomes `size`; the other keeps the proportion (at least one pixel).
    RgbaImage image;
    if (cropW >= cropH) {
        image.width = size;
        // A 100 x 40 crop at size 128 gives 40 * 128 / 100 = 51 rows; a very flat crop would round
        // to 0 without the max.
        image.height = static_cast<int>(std::max(1L, cropH * size / cropW));
    } else {
        image.height = size;
        image.width = static_cast<int>(std::max(1L, cropW * size / cropH));
    }
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            long red = 0, green = 0, blue = 0, count = 0;
            for (int j = 0; j < Samples; ++j)
                for (int i = 0; i < Samples; ++i) {
                    // The sample's place in the crop, in units of 1 / (2 x Samples x thumbnail pixels).
                    const long sx = left + (static_cast<long>(x) * 2 * Samples + 2 * i + 1) * cropW /
                                               (2L * Samples * image.width);
                    // Samples sit mid-cell, so the last stays inside: for 40 crop rows and 51
                    // picture rows, 407 * 40 / 408 = 39.
                    const long sy = top + (static_cast<long>(y) * 2 * Samples + 2 * j + 1) * cropH /
                                              (2L * Samples * image.height);
                    // Skipped samples lower the alpha but keep the background colour out of the
                    // edges.
                    if (!covered(static_cast<int>(sx), static_cast<int>(sy))) continue;
                    const uint8_t* colour = palette + 3 * onFirst[static_cast<size_t>(sy) * width + sx];
                    red += colour[0];
                    green += colour[1];
                    blue += colour[2];
                    ++count;
                }
            if (count == 0) continue;
            uint8_t* out = image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 4;
            // Rounded mean over the covered samples only, so the colour is not multiplied by
            // alpha.
            out[0] = static_cast<uint8_t>((red + count / 2) / count);
            out[1] = static_cast<uint8_t>((green + count / 2) / count);
            out[2] = static_cast<uint8_t>((blue + count / 2) / count);
            // Coverage of 16 samples, rounded: 8 give (2040 + 8) / 16 = 128, all 16 give 255.
            out[3] = static_cast<uint8_t>((count * 255 + Samples * Samples / 2) / (Samples * Samples));
        }
    return image;
}
