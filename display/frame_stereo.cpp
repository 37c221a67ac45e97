// The stereo viewer's frame: two eye views of CurrentView, a small angle apart and five pixels apart,
// interleaved as a checkerboard (left view on the even cells in the shades, right view on the odd
// cells in the shades plus 128).
#include "display/draw_faces.h"
#include "display/fill.h"
#include "display/frame.h"
#include "display/surface.h"
#include "mesh/store.h"
#include "view/project.h"

void RenderFrame(uint8_t background) {
    const float h = static_cast<float>(EyeStep * 0.25L);  // each eye's angle offset, degrees
    const long double azimuth = CurrentView.azimuth;
    const long double elevation = CurrentView.elevation;
    ClearBuffer(background);

    const int16_t centerX = ScreenCenterX;
    ScreenCenterX = static_cast<int16_t>(centerX - 5);
    ProjectMesh(static_cast<float>(azimuth - h), static_cast<float>(elevation + h), CurrentView.distance,
                CurrentView.focalLength);
    DrawFaces(FillTriangleEven, [](uint8_t shade) { return shade; });
    ScreenCenterX = centerX;

    ProjectMesh(static_cast<float>(azimuth + h), static_cast<float>(elevation - h), CurrentView.distance,
                CurrentView.focalLength);
    DrawFaces(FillTriangleOdd, [](uint8_t shade) { return static_cast<uint8_t>(shade + 128); });
    ShowBuffer();
}
