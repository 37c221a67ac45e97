// The stereo viewer records the view here; its RenderFrame projects it once for each eye.
#include "view/set_view.h"

#include "mesh/store.h"

void SetView(float azimuth, float elevation, float distance, float focalLength) {
    CurrentView.azimuth = azimuth;
    CurrentView.elevation = elevation;
    CurrentView.distance = distance;
    CurrentView.focalLength = focalLength;
}
