// The picture's place in a 4:3 output and the mapping from output pixels to picture pixels.
#include "machine/picture_layout.h"

#include <algorithm>

namespace {
constexpr long AspectWidth = 4;
constexpr long AspectHeight = 3;
}  // namespace

PictureArea PictureRect(int width, int height) {
    PictureArea r;
    if (width * AspectHeight > height * AspectWidth) {
        r.h = height;
        r.w = static_cast<int>((height * AspectWidth + AspectHeight / 2) / AspectHeight);
    } else {
        r.w = width;
        r.h = static_cast<int>((width * AspectHeight + AspectWidth / 2) / AspectWidth);
    }
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

int CellUnder(int position, int start, int length, int cells) {
    if (length <= 0 || position < start) return 0;
    // The cell that the scaling samples for this pixel: the one under the pixel's centre.
    const long cell = (2L * (position - start) + 1) * cells / (2L * length);
    return static_cast<int>(std::min<long>(cell, cells - 1));
}
