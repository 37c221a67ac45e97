// Keeping a fitted scene inside the first view: a round object fitted by its farthest vertex can
// reach past the top and bottom of the screen, as the view is wider than high.
#include <algorithm>
#include <cmath>

#include "app/viewer.h"
#include "mesh/store.h"
#include "view/project.h"

namespace {

constexpr int Passes = 8;

// How far the farthest projected vertex reaches, as a share of the room (above 1: outside).
long double Reach(float azimuth, float elevation, float distance, float focalLength, long double halfWidth,
                  long double halfHeight) {
    ProjectMesh(azimuth, elevation, distance, focalLength, 160, 100);
    long double reach = 0;
    for (int i = 0; i < VertexCount; ++i) {
        if (!(PerspectiveTable[i] > 0.0f)) return 2;  // at or behind the eye
        reach = std::max({reach, std::abs(ScreenTable[i].x - 160) / halfWidth,
                          std::abs(ScreenTable[i].y - 100) / halfHeight});
    }
    return reach;
}

}  // namespace

void KeepInFirstView(float azimuth, float elevation, float distance, float focalLength, float halfWidth,
                     float halfHeight) {
    for (int pass = 0; pass < Passes; ++pass) {
        const long double reach = Reach(azimuth, elevation, distance, focalLength, halfWidth, halfHeight);
        if (reach <= 1) return;
        const long double factor = 0.98L / reach;
        for (int i = 0; i < VertexCount; ++i) {
            Vertex& v = VertexTable[i];
            v.x = static_cast<float>(v.x * factor);
            v.y = static_cast<float>(v.y * factor);
            v.z = static_cast<float>(v.z * factor);
        }
    }
}
