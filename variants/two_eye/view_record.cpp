// The two-eye programs record the view here; their RenderFrame projects it once for each eye.
#include "variants/two_eye/view_record.h"

ViewRecord CurrentView = {0.0f, 0.0f, 0.0f, 0.0f};

void SetView(float azimuth, float elevation, float distance, float focalLength) {
    CurrentView.azimuth = azimuth;
    CurrentView.elevation = elevation;
    CurrentView.distance = distance;
    CurrentView.focalLength = focalLength;
}
