// The suggestion of --fit when the first view of an unfitted file shows next to nothing.
#include <cmath>

#include "app/viewer.h"
#include "mesh/store.h"
#include "machine/backend_registry.h"
#include "machine/console.h"
#include "machine/video.h"

namespace {

constexpr int FewPixels = ScreenBytes / 100;  // under 1 % of the screen drawn: "almost nothing"

int DrawnPixels() {
    const uint8_t* frame = VisibleFrame();
    int drawn = 0;
    for (int i = 0; i < ScreenBytes; ++i) drawn += frame[i] != 0;
    return drawn;
}

// A vertex at or behind the eye: its perspective factor in the last projection is not a positive
// finite number (the factor is the focal length over the vertex's depth in front of the eye).
bool EyeInside() {
    for (int v = 1; v <= VertexCount; ++v) {
        if (v == LightMarkerVertexA || v == LightMarkerVertexB) continue;
        const float p = PerspectiveTable[v - 1];
        if (!(p > 0.0f) || std::isinf(p)) return true;
    }
    return false;
}

}  // namespace

void CheckFirstFrame() {
    if (!FitHintWanted) return;
    FitHintWanted = false;
    const std::string prefix = ProgramName + ": " + MeshFileName + ": ";
    bool hinted = true;
    if (FocalLength > 0.0f && EyeInside())
        ConsoleWriteError(prefix + "the eye is inside the object; --fit scales it to fill the view");
    else if (DrawnPixels() < FewPixels)
        ConsoleWriteError(prefix + "the first view shows almost nothing; --fit scales it to fill the view");
    else
        hinted = false;
    // In the window the same is one key away.
    if (hinted && ActiveBackend() != nullptr) ActiveBackend()->ShowNotice("F3 fits the object to the view now");
}
