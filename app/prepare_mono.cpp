// The mono viewer projects the view before drawing it.
#include "app/viewer.h"
#include "view/project.h"

void PrepareFrame(float azimuth, float elevation, float distance, float focalLength) {
    ProjectMesh(azimuth, elevation, distance, focalLength);
}
