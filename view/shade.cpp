// Face shading from one light direction, the light marker, and the two guards they rely on.
#include "view/shade.h"

#include <cmath>

#include "mesh/store.h"
#include "machine/numeric.h"

float GuardedSqrt(float x) {
    if (x == 0.0f) return 0.00001f;
    return static_cast<float>(sqrtl(x));
}

float NonZero(float x) { return x == 0.0f ? 0.0001f : x; }

void ShadeFacesWithTop(float lightX, float lightY, float lightZ, int topShade) {
    // All arithmetic in extended precision; every value below that is named float is stored as a single.
    const long double top = topShade;
    const float n = GuardedSqrt(static_cast<float>(static_cast<long double>(lightX) * lightX +
                                                   static_cast<long double>(lightY) * lightY +
                                                   static_cast<long double>(lightZ) * lightZ));
    const float lx = static_cast<float>(lightX / static_cast<long double>(n));
    const float ly = static_cast<float>(lightY / static_cast<long double>(n));
    const float lz = static_cast<float>(lightZ / static_cast<long double>(n));
    // The length of l is taken again for every face; it is the same each time.
    const float lightLength = GuardedSqrt(static_cast<float>(static_cast<long double>(lx) * lx +
                                                             static_cast<long double>(ly) * ly +
                                                             static_cast<long double>(lz) * lz));

    for (int f = 0; f < FaceCount; ++f) {
        Face& face = FaceTable[f];
        const Vertex& va = VertexTable[face.a - 1];
        const Vertex& vb = VertexTable[face.b - 1];
        const Vertex& vc = VertexTable[face.c - 1];
        const float e1x = static_cast<float>(static_cast<long double>(vb.x) - va.x);
        const float e1y = static_cast<float>(static_cast<long double>(vb.y) - va.y);
        const float e1z = static_cast<float>(static_cast<long double>(vb.z) - va.z);
        const float e2x = static_cast<float>(static_cast<long double>(vc.x) - va.x);
        const float e2y = static_cast<float>(static_cast<long double>(vc.y) - va.y);
        const float e2z = static_cast<float>(static_cast<long double>(vc.z) - va.z);
        const float nx = static_cast<float>(static_cast<long double>(e1y) * e2z - static_cast<long double>(e1z) * e2y);
        const float ny = static_cast<float>(static_cast<long double>(e1z) * e2x - static_cast<long double>(e1x) * e2z);
        const float nz = static_cast<float>(static_cast<long double>(e1x) * e2y - static_cast<long double>(e1y) * e2x);
        const long double dot = static_cast<long double>(nx) * lx + static_cast<long double>(ny) * ly +
                                static_cast<long double>(nz) * lz;
        const float normalLength = GuardedSqrt(static_cast<float>(
            static_cast<long double>(nx) * nx + static_cast<long double>(ny) * ny + static_cast<long double>(nz) * nz));
        const float cosine =
            static_cast<float>(dot / (static_cast<long double>(normalLength) * lightLength));
        float s = static_cast<float>(cosine * top / ShadeDivisor + ShadeOffset);
        // Deliberate: a shade that is not a number (a face with infinite coordinates) takes the floor
        // of 1 as well, so that shading never yields byte 0; every ordinary value is clamped as usual.
        if (!(s >= 1.0f)) s = 1.0f;
        if (s > topShade) s = static_cast<float>(topShade);
        face.colour = static_cast<uint8_t>(TruncToInt32(s));
    }

    if (LightMarkerVertexA == -1) return;
    const long double length = LightMarkerLength;
    Vertex& a = VertexTable[LightMarkerVertexA - 1];
    a.x = NonZero(static_cast<float>(lx * length));
    a.y = NonZero(static_cast<float>(ly * length));
    a.z = NonZero(static_cast<float>(lz * length));
    Vertex& b = VertexTable[LightMarkerVertexB - 1];
    b.x = NonZero(static_cast<float>(lx * length / 2));
    b.y = NonZero(static_cast<float>(ly * length / 2));
    b.z = NonZero(static_cast<float>(lz * length / 2));
    FaceTable[LightMarkerFace - 1].colour = LightMarkerColour;
}

void CreateLightMarker() {
    // Its two vertices and one face must fit, or no marker exists at all.
    if (VertexCount > TableCapacity - MarkerVertices || FaceCount > TableCapacity - MarkerFaces) return;
    const int32_t a = AddVertex(0.0f, 0.0f, 0.0f);
    const int32_t b = AddVertex(0.0f, 0.0f, 0.0f);
    AddFace(static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(b), LightMarkerColour);
    LightMarkerVertexA = a;
    LightMarkerVertexB = b;
    LightMarkerFace = FaceCount;
}
