// Gravity centre, translation and the box primitive.
#include "mesh/geometry.h"

#include <utility>

#include "mesh/store.h"

void GravityCenter(float& x, float& y, float& z) {
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
    for (int i = 0; i < VertexCount; ++i) {
        const Vertex& v = VertexTable[i];
        x = static_cast<float>(static_cast<long double>(x) + v.x);
        y = static_cast<float>(static_cast<long double>(y) + v.y);
        z = static_cast<float>(static_cast<long double>(z) + v.z);
    }
    // Deliberate: the mean of no vertices is taken as the origin, so centring an empty mesh is harmless.
    if (VertexCount == 0) return;
    const long double n = VertexCount;
    x = static_cast<float>(x / n);
    y = static_cast<float>(y / n);
    z = static_cast<float>(z / n);
}

void TranslateMesh(float dx, float dy, float dz) {
    for (int i = 0; i < VertexCount; ++i)
        VertexTable[i].x = static_cast<float>(static_cast<long double>(VertexTable[i].x) - dx);
    for (int i = 0; i < VertexCount; ++i)
        VertexTable[i].y = static_cast<float>(static_cast<long double>(VertexTable[i].y) - dy);
    for (int i = 0; i < VertexCount; ++i)
        VertexTable[i].z = static_cast<float>(static_cast<long double>(VertexTable[i].z) - dz);
}

void AddBox(float x1, float y1, float z1, float x2, float y2, float z2, uint8_t colour) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (z2 < z1) std::swap(z1, z2);
    ObjectBase = 0;
    // Deliberate: a box whose eight corners do not all fit is refused whole, so that no face can
    // name a corner that was not stored.
    if (VertexCount > TableCapacity - 8) return;
    const uint16_t c1 = static_cast<uint16_t>(AddVertex(x1, y1, z1));
    const uint16_t c2 = static_cast<uint16_t>(AddVertex(x2, y1, z1));
    const uint16_t c3 = static_cast<uint16_t>(AddVertex(x2, y2, z1));
    const uint16_t c4 = static_cast<uint16_t>(AddVertex(x1, y2, z1));
    const uint16_t c5 = static_cast<uint16_t>(AddVertex(x1, y1, z2));
    const uint16_t c6 = static_cast<uint16_t>(AddVertex(x2, y1, z2));
    const uint16_t c7 = static_cast<uint16_t>(AddVertex(x2, y2, z2));
    const uint16_t c8 = static_cast<uint16_t>(AddVertex(x1, y2, z2));
    AddQuad(c4, c3, c2, c1, colour);  // z = z1, normal -z
    AddQuad(c5, c6, c7, c8, colour);  // z = z2, normal +z
    AddQuad(c1, c2, c6, c5, colour);  // y = y1, normal -y
    AddQuad(c2, c3, c7, c6, colour);  // x = x2, normal +x
    AddQuad(c3, c4, c8, c7, colour);  // y = y2, normal +y
    AddQuad(c4, c1, c5, c8, colour);  // x = x1, normal -x
}
