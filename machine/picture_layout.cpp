// The picture's place in an output of either shape and the mapping from output pixels to picture pixels.
#include "machine/picture_layout.h"

#include <algorithm>

namespace {
bool crtAspect = false;
constexpr long FrameWidth = 320, FrameHeight = 200;  // square pixels: the frame's own proportion
constexpr long CrtWidth = 4, CrtHeight = 3;
}  // namespace

void SetCrtAspect(bool crt) { crtAspect = crt; }
bool CrtAspect() { return crtAspect; }
int PictureUnitHeight() { return crtAspect ? 240 : 200; }

PictureArea PictureRect(int width, int height) {
    const long aspectWidth = crtAspect ? CrtWidth : FrameWidth;
    const long aspectHeight = crtAspect ? CrtHeight : FrameHeight;
    PictureArea r;
    if (width * aspectHeight > height * aspectWidth) {
        r.h = height;
        r.w = static_cast<int>((height * aspectWidth + aspectHeight / 2) / aspectHeight);
    } else {
        r.w = width;
        r.h = static_cast<int>((width * aspectHeight + aspectWidth / 2) / aspectWidth);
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
