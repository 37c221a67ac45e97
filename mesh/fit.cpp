// Fitting the store to a radius.
#include "mesh/fit.h"

#include <cmath>

#include "mesh/store.h"

// Measures how far the store reaches from the origin and rescales it to a given radius. Squared
// lengths are compared in long double, so a single root at the end is enough.
long double FarthestVertexDistance() {
    long double farthest = 0;
    for (int i = 0; i < VertexCount; ++i) {
        const Vertex& v = VertexTable[i];
        const long double d = static_cast<long double>(v.x) * v.x + static_cast<long double>(v.y) * v.y +
                              static_cast<long double>(v.z) * v.z;
        if (d > farthest) farthest = d;
    }
    return std::sqrt(farthest);
}

void FitMesh(float radius) {
    const long double farthest = FarthestVertexDistance();
    // Leaves before the division when no factor exists: the distance is 0 for an empty store and
    // infinite when a coordinate is.
    if (!(farthest > 0) || !std::isfinite(farthest)) return;
    const long double factor = radius / farthest;
    for (int i = 0; i < VertexCount; ++i) {
        Vertex& v = VertexTable[i];
        v.x = static_cast<float>(v.x * factor);
        v.y = static_cast<float>(v.y * factor);
        v.z = static_cast<float>(v.z * factor);
    }
}
