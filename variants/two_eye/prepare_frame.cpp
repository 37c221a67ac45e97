// A two-eye program only records the view; its RenderFrame projects each eye.
#include "variants/two_eye/view_record.h"
#include "variants/variant.h"

void PrepareFrame(float azimuth, float elevation, float distance, float focalLength) {
    SetView(azimuth, elevation, distance, focalLength);
}
