// Operations on whole shapes: the gravity centre, moving the mesh, and the box primitive.
#pragma once

#include <cstdint>

// Mean of vertices 1..VertexCount into x, y, z (the running sums are rounded to single at every step).
// An empty store yields (0, 0, 0).
void GravityCenter(float& x, float& y, float& z);

// Every vertex becomes (x - dx, y - dy, z - dz).
void TranslateMesh(float dx, float dy, float dz);

// Appends an axis-aligned box of two opposite corners (any order): 8 vertices and 12 outward faces.
// When the vertex table has no room for all eight corners the box is refused whole.
void AddBox(float x1, float y1, float z1, float x2, float y2, float z2, uint8_t colour);
