// The two-eye frame: two eye views of CurrentView, a small angle apart and five pixels apart,
// interleaved as a checkerboard (left view on the even cells in the shades, right view on the odd
// cells in the shades plus 128).
#include "display/draw_faces.h"
#include "display/surface.h"
#include "mesh/store.h"
#include "variants/two_eye/checkerboard_fill.h"
#include "variants/two_eye/view_record.h"
#include "variants/variant.h"
#include "view/project.h"

void RenderFrame(uint8_t background) {
    const float h = static_cast<float>(EyeStep * 0.25L);  // each eye's angle offset, degrees
    const long double azimuth = CurrentView.azimuth;
    const long double elevation = CurrentView.elevation;
    ClearBuffer(background);

    // The left eye's centre lies five columns left of ScreenCenterX (16-bit, as the centre is kept).
    ProjectMesh(static_cast<float>(azimuth - h), static_cast<float>(elevation + h), CurrentView.distance,
                CurrentView.focalLength, static_cast<int16_t>(ScreenCenterX - 5), ScreenCenterY);
    DrawFaces(FillTriangleEven, [](uint8_t shade) { return shade; });

    ProjectMesh(static_cast<float>(azimuth + h), static_cast<float>(elevation - h), CurrentView.distance,
                CurrentView.focalLength, ScreenCenterX, ScreenCenterY);
    DrawFaces(FillTriangleOdd, [](uint8_t shade) { return static_cast<uint8_t>(shade + 128); });
    ShowBuffer();
}
