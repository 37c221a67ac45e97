// Literal, step-by-step transcriptions of the projection, depth sort and scan conversion rules (and,
// from shade_reference.h, the shading), kept apart from the engine's own code, for the tests to check
// the engine against.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "mesh/store.h"
#include "machine/numeric.h"
#include "tests/support/scan_reference.h"
#include "tests/support/shade_reference.h"

// p is both the scale of the vertex on screen and its depth measure: for points in front of the
// eye it grows as they come nearer.
struct ReferencePoint {
    float p;
    int32_t x, y;
};

// The perspective factor and screen point of one vertex, the formulas evaluated left to right.
inline ReferencePoint ReferenceProject(const Vertex& v, float azimuth, float elevation, float distance, float focal,
                                       int16_t cx, int16_t cy, long double degree = 0.017454L) {
    // Angles come in degrees. Each angle, sine, cosine and product is rounded to float before the
    // next step uses it, and the rounding is part of the expected result.
    const float a = static_cast<float>(azimuth * degree);
    const float e = static_cast<float>(elevation * degree);
    const float sa = static_cast<float>(sinl(a)), se = static_cast<float>(sinl(e));
    const float ca = static_cast<float>(cosl(a)), ce = static_cast<float>(cosl(e));
    const float cs = static_cast<float>(static_cast<long double>(ca) * se);
    const float ss = static_cast<float>(static_cast<long double>(sa) * se);
    const float cc = static_cast<float>(static_cast<long double>(ca) * ce);
    const float sc = static_cast<float>(static_cast<long double>(sa) * ce);
    const long double x = v.x, y = v.y, z = v.z;
    // d is the distance along the line of sight. With both angles 0, offsets 0, distance 100 and
    // focal 200, the vertex (0, 10, 0) has d = 100, p = 2 and h = 10, so it lands 20 pixels from
    // cx.
    const long double d = -x * cc - y * sc - z * se + distance + ViewOffsetZ;
    const float p = static_cast<float>(focal / d);
    const long double h = -x * sa + y * ca + ViewOffsetX;
    const long double w = -x * cs - y * ss + z * ce + ViewOffsetY;
    // The scaled offset is made an integer before the centre is added, so moving the centre shifts
    // the picture without changing its rounding.
    return {p, WrapAdd(cx, TruncToInt32(h * p)), WrapAdd(cy, TruncToInt32(w * p))};
}

// The quicksort of positions lo..hi (1-based, entry 0 unused), recursive, as the rules state it.
inline void ReferenceSort(std::vector<float>& key, std::vector<uint16_t>& order, int lo, int hi) {
    int i = lo, j = hi;
    // The pivot is kept by value because its entry may move. The sort is not stable, so this
    // choice and the strict comparisons below fix the order of faces with equal keys, and with it
    // which one is painted on top.
    const float pivot = key[(lo + hi) / 2];
    do {
        while (key[i] < pivot) ++i;
        while (pivot < key[j]) --j;
        if (i <= j) {
            // Key and face number move together. The swap also runs when i equals j, so that both
            // indexes step past that entry and the loop ends.
            std::swap(key[i], key[j]);
            std::swap(order[i], order[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    // Keys 3, 1, 2 have pivot 1: the first pass swaps 3 and 1 and leaves i = 2, j = 1. Only
    // positions 2..3 remain, and sorting them gives 1, 2, 3.
    if (lo < j) ReferenceSort(key, order, lo, j);
    if (i < hi) ReferenceSort(key, order, i, hi);
}

// One view of the store's mesh painted into frame: projected, sorted, every face filled in the order
// found with colour paint(byte), on the cells of the given parity (-1: every pixel).
template <typename Paint>
inline void ReferencePaintView(std::vector<uint8_t>& frame, float azimuth, float elevation, float distance,
                               float focal, int16_t cx, int16_t cy, int parity, Paint paint) {
    std::vector<ReferencePoint> points;
    for (int v = 0; v < VertexCount; ++v)
        points.push_back(ReferenceProject(VertexTable[v], azimuth, elevation, distance, focal, cx, cy));
    // A dummy entry 0 makes positions run from 1, as ReferenceSort expects.
    std::vector<float> key(1, 0.0f);
    std::vector<uint16_t> order(1, 0);
    for (int f = 0; f < FaceCount; ++f) {
        const Face& face = FaceTable[f];
        // The sum of the three factors orders faces as their mean would. Sorting it upwards paints
        // the farther faces first and lets nearer ones cover them.
        key.push_back(static_cast<float>(static_cast<long double>(points[face.a - 1].p) + points[face.b - 1].p +
                                         points[face.c - 1].p));
        order.push_back(static_cast<uint16_t>(f + 1));
    }
    // With no faces the sort would read key[1], which does not exist; a single face is already in
    // order.
    if (FaceCount >= 2) ReferenceSort(key, order, 1, FaceCount);
    for (int k = 1; k <= FaceCount; ++k) {
        const Face& face = FaceTable[order[k] - 1];
        const ReferencePoint &a = points[face.a - 1], &b = points[face.b - 1], &c = points[face.c - 1];
        PaintReference(frame, ReferenceSpans(a.x, a.y, b.x, b.y, c.x, c.y), paint(face.colour), parity);
    }
}

// The two-eye frame as the reference draws it: the left eye's view (azimuth less and elevation plus a
// quarter degree per eye step) around the column five left of the centre on the even cells, the right
// eye's view around the centre on the odd cells in the shades plus 128, over the background.
inline std::vector<uint8_t> ReferenceStereoFrame(float azimuth, float elevation, float distance, float focal,
                                                 int16_t eyeStep, int16_t cx, int16_t cy, uint8_t background) {
    const float h = static_cast<float>(eyeStep * 0.25L);
    std::vector<uint8_t> frame(64000, background);
    ReferencePaintView(frame, static_cast<float>(static_cast<long double>(azimuth) - h),
                       static_cast<float>(static_cast<long double>(elevation) + h), distance, focal,
                       static_cast<int16_t>(cx - 5), cy, 0, [](uint8_t shade) { return shade; });
    ReferencePaintView(frame, static_cast<float>(static_cast<long double>(azimuth) + h),
                       static_cast<float>(static_cast<long double>(elevation) - h), distance, focal, cx, cy, 1,
                       [](uint8_t shade) { return static_cast<uint8_t>(shade + 128); });
    return frame;
}
