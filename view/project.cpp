// The view transform: perspective factors and screen points of every vertex, then the depth sort.
#include "view/project.h"

#include <cmath>

#include "mesh/store.h"
#include "platform/numeric.h"

// The sort keys live with the projection, room for every face; no heap.
float FaceDepth[MaxItems];

namespace {

// The key and face number of one position, moved together by the sort.
struct SortItem {
    float key;
    uint16_t face;
};

SortItem sortItems[MaxItems];

// The quicksort of positions lo..hi (0-based here) into ascending keys: middle pivot copied, both
// scans stop on keys equal to the pivot, the left part sorted first. The second recursive call is a
// loop, which changes nothing in the order of the exchanges.
void SortRange(SortItem* item, int lo, int hi) {
    for (;;) {
        int i = lo;
        int j = hi;
        const float pivot = item[(lo + hi) / 2].key;
        do {
            while (item[i].key < pivot) ++i;
            while (pivot < item[j].key) --j;
            if (i <= j) {
                const SortItem t = item[i];
                item[i] = item[j];
                item[j] = t;
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j) SortRange(item, lo, j);
        if (i >= hi) return;
        lo = i;
    }
}

}  // namespace

void SortFaces() {
    const int count = FaceCount;
    if (count < 2) return;
    for (int k = 0; k < count; ++k) sortItems[k] = SortItem{FaceDepth[k], FaceOrder[k]};
    SortRange(sortItems, 0, count - 1);
    for (int k = 0; k < count; ++k) {
        FaceDepth[k] = sortItems[k].key;
        FaceOrder[k] = sortItems[k].face;
    }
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
