// The view transform: perspective factors and screen points of every vertex, then the depth sort.
#include "view/project.h"

#include <cmath>

#include "mesh/store.h"
#include "platform/numeric.h"

// The sort keys live with the projection, room for every face; no heap.
float FaceDepth[MaxItems];

namespace {

// Working copy of the keys and face numbers for the sort, with room on both sides so that the scans
// may look at four keys at once near the ends of a range.
constexpr int SortPad = 4;
float sortKeys[SortPad + MaxItems + SortPad];

// The first position from i on whose key is not below the pivot. One exists at or before the end of
// the range (the pivot's own, or a key exchanged there), which bounds the scan.
inline int ScanUp(const float* key, int i, float pivot) {
    while (key[i] < pivot) ++i;
    return i;
}

// The last position from j down whose key is not above the pivot.
inline int ScanDown(const float* key, int j, float pivot) {
    while (pivot < key[j]) --j;
    return j;
}

// The quicksort of positions lo..hi (0-based here) into ascending keys: middle pivot copied, both
// scans stop on keys equal to the pivot, exchange and step on while i <= j, then the left part and
// the right part. The second recursive call is a loop, which changes nothing in the exchanges.
void SortRange(float* key, uint16_t* face, int lo, int hi) {
    for (;;) {
        int i = lo;
        int j = hi;
        const float pivot = key[(lo + hi) / 2];
        do {
            i = ScanUp(key, i, pivot);
            j = ScanDown(key, j, pivot);
            if (i <= j) {
                const float k = key[i];
                key[i] = key[j];
                key[j] = k;
                const uint16_t f = face[i];
                face[i] = face[j];
                face[j] = f;
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j) SortRange(key, face, lo, j);
        if (i >= hi) return;
        lo = i;
    }
}

}  // namespace

void SortFaces() {
    const int count = FaceCount;
    if (count < 2) return;
    float* key = sortKeys + SortPad;
    for (int k = 0; k < count; ++k) key[k] = FaceDepth[k];
    SortRange(key, FaceOrder, 0, count - 1);
    for (int k = 0; k < count; ++k) FaceDepth[k] = key[k];
}

void ProjectMesh(float azimuth, float elevation, float distance, float focalLength) {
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

    const int32_t centerX = ScreenCenterX;
    const int32_t centerY = ScreenCenterY;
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
        ScreenTable[v].x = WrapAdd(centerX, TruncToInt32(h * p));
        ScreenTable[v].y = WrapAdd(centerY, TruncToInt32(w * p));
    }

    for (int k = 0; k < FaceCount; ++k) FaceOrder[k] = static_cast<uint16_t>(k + 1);
    for (int f = 0; f < FaceCount; ++f) {
        const Face& face = FaceTable[f];
        FaceDepth[f] = static_cast<float>(static_cast<long double>(PerspectiveTable[face.a - 1]) +
                                          PerspectiveTable[face.b - 1] + PerspectiveTable[face.c - 1]);
    }
    SortFaces();
}
