// The shading rules as they read, for the tests to check the engine's shading against: written from
// the rules' own steps (vectors of three singles, each value rounded to single exactly where the
// rules store one), not from the engine's code.
#pragma once

#include <cmath>
#include <cstdint>

#include "mesh/store.h"

namespace shade_reference {

using Extended = long double;

struct Singles {
    float x, y, z;
};

inline float Single(Extended v) { return static_cast<float>(v); }

// The rules' square root: of a single, rounded to single; an exact zero gives 0.00001 instead.
inline float Root(float x) { return x == 0 ? 0.00001f : Single(sqrtl(x)); }

// A marker coordinate: an exact zero becomes 0.0001.
inline float Away(float x) { return x != 0 ? x : 0.0001f; }

// Sums and products in extended precision, left to right, not rounded.
inline Extended Dot(const Singles& u, const Singles& v) {
    return Extended(u.x) * v.x + Extended(u.y) * v.y + Extended(u.z) * v.z;
}

inline Singles Minus(const Vertex& p, const Vertex& q) {
    return {Single(Extended(p.x) - q.x), Single(Extended(p.y) - q.y), Single(Extended(p.z) - q.z)};
}

inline Singles Cross(const Singles& u, const Singles& v) {
    return {Single(Extended(u.y) * v.z - Extended(u.z) * v.y), Single(Extended(u.z) * v.x - Extended(u.x) * v.z),
            Single(Extended(u.x) * v.y - Extended(u.y) * v.x)};
}

// The length of a vector: its squared length rounded to single, then the guarded root.
inline float Length(const Singles& v) { return Root(Single(Dot(v, v))); }

// The shade byte of a face with the normal n under the normalised light l, for the top shade T.
inline uint8_t Shade(const Singles& n, const Singles& l, int top) {
    const float cosine = Single(Dot(n, l) / (Extended(Length(n)) * Length(l)));
    const float s = Single(cosine * Extended(top) / ShadeDivisor + ShadeOffset);
    // A shade that is not a number (a face with a corner at infinity) is a face that shows nothing
    // of the light: the floor, as a degenerate face gets; otherwise the floor of 1 and the ceiling T.
    if (std::isnan(s)) return 1;
    const float clamped = s < 1 ? 1.0f : (s > top ? static_cast<float>(top) : s);
    return static_cast<uint8_t>(static_cast<int>(clamped));
}

}  // namespace shade_reference

// The shade byte of every face and the marker's place, for the light (lx, ly, lz) and top shade T.
inline void ReferenceShade(float lx, float ly, float lz, int top) {
    using namespace shade_reference;
    const Singles light{lx, ly, lz};
    const float n = Length(light);
    const Singles l{Single(lx / Extended(n)), Single(ly / Extended(n)), Single(lz / Extended(n))};
    for (int f = 0; f < FaceCount; ++f) {
        Face& face = FaceTable[f];
        const Vertex &a = VertexTable[face.a - 1], &b = VertexTable[face.b - 1], &c = VertexTable[face.c - 1];
        face.colour = Shade(Cross(Minus(b, a), Minus(c, a)), l, top);
    }
    if (LightMarkerVertexA == -1) return;
    // Vertex A at the marker's length along the light, vertex B at half of it.
    const auto along = [&](int part) {
        const Extended length = LightMarkerLength;
        return Vertex{Away(Single(l.x * length / part)), Away(Single(l.y * length / part)),
                      Away(Single(l.z * length / part))};
    };
    VertexTable[LightMarkerVertexA - 1] = along(1);
    VertexTable[LightMarkerVertexB - 1] = along(2);
    FaceTable[LightMarkerFace - 1].colour = LightMarkerColour;
}
