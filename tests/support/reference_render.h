// Literal, step-by-step transcriptions of the shading, projection, depth sort and scan conversion
// rules, kept apart from the engine's own code, for the tests to check the engine against.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "mesh/store.h"
#include "machine/numeric.h"
#include "tests/support/scan_reference.h"

// The shade byte of every face and the marker's place, for the light (lx, ly, lz) and top shade T.
inline void ReferenceShade(float lx, float ly, float lz, int top) {
    const auto root = [](float x) { return x == 0.0f ? 0.00001f : static_cast<float>(sqrtl(x)); };
    const auto nonZero = [](float x) { return x == 0.0f ? 0.0001f : x; };
    using LD = long double;
    const float n = root(static_cast<float>(LD(lx) * lx + LD(ly) * ly + LD(lz) * lz));
    const float l[3] = {static_cast<float>(lx / LD(n)), static_cast<float>(ly / LD(n)), static_cast<float>(lz / LD(n))};
    for (int f = 0; f < FaceCount; ++f) {
        Face& face = FaceTable[f];
        const Vertex a = VertexTable[face.a - 1], b = VertexTable[face.b - 1], c = VertexTable[face.c - 1];
        const float e1[3] = {static_cast<float>(LD(b.x) - a.x), static_cast<float>(LD(b.y) - a.y),
                             static_cast<float>(LD(b.z) - a.z)};
        const float e2[3] = {static_cast<float>(LD(c.x) - a.x), static_cast<float>(LD(c.y) - a.y),
                             static_cast<float>(LD(c.z) - a.z)};
        const float nv[3] = {static_cast<float>(LD(e1[1]) * e2[2] - LD(e1[2]) * e2[1]),
                             static_cast<float>(LD(e1[2]) * e2[0] - LD(e1[0]) * e2[2]),
                             static_cast<float>(LD(e1[0]) * e2[1] - LD(e1[1]) * e2[0])};
        const LD dot = LD(nv[0]) * l[0] + LD(nv[1]) * l[1] + LD(nv[2]) * l[2];
        const float cosine = static_cast<float>(
            dot / (LD(root(static_cast<float>(LD(nv[0]) * nv[0] + LD(nv[1]) * nv[1] + LD(nv[2]) * nv[2]))) *
                   root(static_cast<float>(LD(l[0]) * l[0] + LD(l[1]) * l[1] + LD(l[2]) * l[2]))));
        float s = static_cast<float>(cosine * LD(top) / ShadeDivisor + ShadeOffset);
        if (s < 1 || std::isnan(s)) s = 1;
        if (s > top) s = static_cast<float>(top);
        face.colour = static_cast<uint8_t>(TruncToInt32(s));
    }
    if (LightMarkerVertexA == -1) return;
    Vertex& va = VertexTable[LightMarkerVertexA - 1];
    Vertex& vb = VertexTable[LightMarkerVertexB - 1];
    const LD length = LightMarkerLength;
    va = Vertex{nonZero(static_cast<float>(l[0] * length)), nonZero(static_cast<float>(l[1] * length)),
                nonZero(static_cast<float>(l[2] * length))};
    vb = Vertex{nonZero(static_cast<float>(l[0] * length / 2)), nonZero(static_cast<float>(l[1] * length / 2)),
                nonZero(static_cast<float>(l[2] * length / 2))};
    FaceTable[LightMarkerFace - 1].colour = LightMarkerColour;
}

struct ReferencePoint {
    float p;
    int32_t x, y;
};

// The perspective factor and screen point of one vertex, the formulas evaluated left to right.
inline ReferencePoint ReferenceProject(const Vertex& v, float azimuth, float elevation, float distance, float focal,
                                       int16_t cx, int16_t cy, long double degree = 0.017454L) {
    const float a = static_cast<float>(azimuth * degree);
    const float e = static_cast<float>(elevation * degree);
    const float sa = static_cast<float>(sinl(a)), se = static_cast<float>(sinl(e));
    const float ca = static_cast<float>(cosl(a)), ce = static_cast<float>(cosl(e));
    const float cs = static_cast<float>(static_cast<long double>(ca) * se);
    const float ss = static_cast<float>(static_cast<long double>(sa) * se);
    const float cc = static_cast<float>(static_cast<long double>(ca) * ce);
    const float sc = static_cast<float>(static_cast<long double>(sa) * ce);
    const long double x = v.x, y = v.y, z = v.z;
    const long double d = -x * cc - y * sc - z * se + distance + ViewOffsetZ;
    const float p = static_cast<float>(focal / d);
    const long double h = -x * sa + y * ca + ViewOffsetX;
    const long double w = -x * cs - y * ss + z * ce + ViewOffsetY;
    return {p, WrapAdd(cx, TruncToInt32(h * p)), WrapAdd(cy, TruncToInt32(w * p))};
}

// The quicksort of positions lo..hi (1-based, entry 0 unused), recursive, as the rules state it.
inline void ReferenceSort(std::vector<float>& key, std::vector<uint16_t>& order, int lo, int hi) {
    int i = lo, j = hi;
    const float pivot = key[(lo + hi) / 2];
    do {
        while (key[i] < pivot) ++i;
        while (pivot < key[j]) --j;
        if (i <= j) {
            std::swap(key[i], key[j]);
            std::swap(order[i], order[j]);
            ++i;
            --j;
        }
    } while (i <= j);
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
    std::vector<float> key(1, 0.0f);
    std::vector<uint16_t> order(1, 0);
    for (int f = 0; f < FaceCount; ++f) {
        const Face& face = FaceTable[f];
        key.push_back(static_cast<float>(static_cast<long double>(points[face.a - 1].p) + points[face.b - 1].p +
                                         points[face.c - 1].p));
        order.push_back(static_cast<uint16_t>(f + 1));
    }
    if (FaceCount >= 2) ReferenceSort(key, order, 1, FaceCount);
    for (int k = 1; k <= FaceCount; ++k) {
        const Face& face = FaceTable[order[k] - 1];
        const ReferencePoint &a = points[face.a - 1], &b = points[face.b - 1], &c = points[face.c - 1];
        PaintReference(frame, ReferenceSpans(a.x, a.y, b.x, b.y, c.x, c.y), paint(face.colour), parity);
    }
}
