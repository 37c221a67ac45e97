// The view transform: perspective factors and screen points of every vertex, then the depth sort.
#include "view/project.h"

#include <cmath>

#include "mesh/store.h"
#include "platform/numeric.h"
#include "view/depth_sort.h"

// Aligned to a cache line: where the linker happened to place its loop of long double steps changed
// its speed up to four times on the development machine (AMD EPYC); a fixed alignment keeps it fast.
__attribute__((aligned(64))) void ProjectMesh(float azimuth, float elevation, float distance,
                                              float focalLength, int16_t centreX, int16_t centreY) {
    // Rotation coefficients, each stored as a single.
    const float a = static_cast<float>(azimuth * 0.017454L);
    const float e = static_cast<float>(elevation * 0.017454L);
    const float sa = static_cast<float>(sinl(a));
    const float se = static_cast<float>(sinl(e));
    const float ca = static_cast<float>(cosl(a));
    const float ce = static_cast<float>(cosl(e));
    const float caSe = static_cast<float>(static_cast<long double>(ca) * se);
    const float saSe = static_cast<float>(static_cast<long double>(sa) * se);
    const float caCe = static_cast<float>(static_cast<long double>(ca) * ce);
    const float saCe = static_cast<float>(static_cast<long double>(sa) * ce);

    for (int v = 0; v < VertexCount; ++v) {
        const long double x = VertexTable[v].x;
        const long double y = VertexTable[v].y;
        const long double z = VertexTable[v].z;
        // Left to right, as written: the order of the additions decides the rounding.
        const long double d = (-x) * caCe - y * saCe - z * se + distance + ViewOffsetZ;
        const float p = static_cast<float>(focalLength / d);
        PerspectiveTable[v] = p;
        const long double h = (-x) * sa + y * ca + ViewOffsetX;
        const long double w = (-x) * caSe - y * saSe + z * ce + ViewOffsetY;
        // A vertex in the eye plane gives an infinite or undefined factor; its point then truncates to
        // INT32_MIN like any value out of range, and the fillers clip whatever results.
        ScreenTable[v].x = WrapAdd(centreX, TruncToInt32(h * p));
        ScreenTable[v].y = WrapAdd(centreY, TruncToInt32(w * p));
    }

    // (The count and the tables are read once: stores into FaceOrder could alias them.)
    const int faceCount = FaceCount;
    uint16_t* const order = FaceOrder;
    const Face* const faces = FaceTable;
    const float* const factors = PerspectiveTable;
    for (int k = 0; k < faceCount; ++k) order[k] = static_cast<uint16_t>(k + 1);
    for (int f = 0; f < faceCount; ++f) {
        const Face& face = faces[f];
        FaceDepth[f] = static_cast<float>(static_cast<long double>(factors[face.a - 1]) + factors[face.b - 1] +
                                          factors[face.c - 1]);
    }
    SortFaces();
}
