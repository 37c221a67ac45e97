// The stereo viewer only records the view; its RenderFrame projects each eye.
#include "app/viewer.h"
#include "view/set_view.h"

void PrepareFrame(float azimuth, float elevation, float distance, float focalLength) {
    SetView(azimuth, elevation, distance, focalLength);
}
