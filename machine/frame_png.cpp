// The visible frame as an indexed picture: the frame's bytes with the DAC's levels widened to 8 bits.
#include "machine/frame_png.h"

#include "machine/video.h"

IndexedImage VisibleFrameImage(uint8_t* levels) {
    const uint8_t* dac = DacLevels();
    for (int i = 0; i < 256 * 3; ++i) levels[i] = ExpandDacLevel(dac[i]);
    IndexedImage image;
    image.width = ScreenWidth;
    image.height = ScreenHeight;
    image.pixels = VisibleFrame();
    image.palette = levels;
    return image;
}

bool SaveVisibleFramePng(const std::string& path, std::string& reason, FileSync sync) {
    uint8_t levels[256 * 3];
    return SaveIndexedPng(path, VisibleFrameImage(levels), reason, sync);
}
