// A one-view program projects the view around the screen centre before drawing it.
#include "mesh/store.h"
#include "variants/variant.h"
#include "view/project.h"

void PrepareFrame(float azimuth, float elevation, float distance, float focalLength) {
    ProjectMesh(azimuth, elevation, distance, focalLength, ScreenCenterX, ScreenCenterY);
}
