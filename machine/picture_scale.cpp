// Saved pictures at the window's look: the visible frame scaled by the window's own mapping.
#include "machine/picture_scale.h"

#include "machine/picture_layout.h"
#include "machine/frame_png.h"
#include "system/png_file.h"
#include "machine/video.h"

namespace {
int savedScale = 0;
constexpr int UnitWidth = 320;  // N x (320 x 200), or N x (320 x 240) at 4:3, as the window of --scale N
}  // namespace

void SetSavedPictureScale(int scale) { savedScale = scale; }
int SavedPictureScale() { return savedScale; }

std::vector<uint8_t> ScaleFrame(const uint8_t* frame, int width, int height) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height, 0);
    const PictureArea area = PictureRect(width, height);
    std::vector<int> columns(static_cast<size_t>(area.w));
    for (int x = 0; x < area.w; ++x) columns[x] = CellUnder(area.x + x, area.x, area.w, ScreenWidth);
    for (int y = 0; y < area.h; ++y) {
        const uint8_t* in = frame + CellUnder(area.y + y, area.y, area.h, ScreenHeight) * ScreenWidth;
        uint8_t* row = out.data() + static_cast<size_t>(area.y + y) * width + area.x;
        for (int x = 0; x < area.w; ++x) row[x] = in[columns[x]];
    }
    return out;
}

bool SaveScaledPicture(const std::string& path, std::string& reason, FileSync sync) {
    if (savedScale <= 0) return SaveVisibleFramePng(path, reason, sync);
    const int width = savedScale * UnitWidth, height = savedScale * PictureUnitHeight();
    const std::vector<uint8_t> pixels = ScaleFrame(VisibleFrame(), width, height);
    uint8_t levels[256 * 3];
    IndexedImage image = VisibleFrameImage(levels);  // the palette in force
    image.width = width;
    image.height = height;
    image.pixels = pixels.data();
    return SaveIndexedPng(path, image, reason, sync);
}
