// --thumbnail: the first view of the file, fitted and without the light's marker, saved as a small
// RGBA picture for a file manager.
#include <vector>

#include "app/batch_pictures.h"
#include "app/thumbnail_picture.h"
#include "app/viewer.h"
#include "machine/console.h"
#include "machine/frame_png.h"
#include "machine/video.h"
#include "mesh/store.h"
#include "variants/variant.h"

namespace {

// The marker shows where the window's light is: a control, not part of the file. It is the last face.
void DropLightMarker() {
    if (LightMarkerFace < 1 || LightMarkerFace != FaceCount) return;
    --FaceCount;
    LightMarkerVertexA = -1;
    LightMarkerFace = -1;
}

// The visible frame after rendering the first view on the background colour given.
std::vector<uint8_t> FirstViewOn(uint8_t background) {
    PrepareFrame(ViewAzimuth, ViewElevation, ViewDistance, FocalLength);
    RenderFrame(background);
    const uint8_t* frame = VisibleFrame();
    return std::vector<uint8_t>(frame, frame + ScreenBytes);
}

}  // namespace

int SaveThumbnail(const std::string& path, int size, const std::string& programName) {
    DropLightMarker();
    const std::vector<uint8_t> first = FirstViewOn(0);
    const std::vector<uint8_t> second = FirstViewOn(255);
    uint8_t levels[256 * 3];
    VisibleFrameImage(levels);
    const RgbaImage image = ThumbnailPicture(first.data(), second.data(), ScreenWidth, ScreenHeight, levels, size);
    std::string reason;
    if (SaveRgbaPng(path, image, reason)) return 0;
    ConsoleWriteError(programName + ": cannot save the thumbnail as " + path + ": " + reason);
    return 1;
}
