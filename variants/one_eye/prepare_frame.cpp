// A one-view program projects the view around the screen centre before drawing it (on two threads
// where there are two CPUs: the same tables as ProjectMesh fills).
#include "mesh/store.h"
#include "variants/variant.h"
#include "view/project.h"

void PrepareFrame(float azimuth, float elevation, float distance, float focalLength) {
    ProjectMeshSharingVertices(azimuth, elevation, distance, focalLength, ScreenCenterX, ScreenCenterY);
}
