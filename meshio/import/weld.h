// Welding: one vertex per position, so that meshes stored as separate triangles (STL) share corners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "meshio/import/imported_mesh.h"

// Makes mesh from vertexCount positions (x, y, z each; coordinates that are not finite become 0,
// -0 becomes 0) and the triangles in indices, which it takes. Triangles that name a vertex past
// vertexCount are dropped; vertices at the same position become one; triangles left with two
// corners in one vertex are dropped; vertices that no triangle uses are left out. Vertices are
// numbered in the order the triangles first use them, and every triangle keeps its corners in
// their order. Returns the number of triangles dropped for naming vertices that do not exist.
size_t WeldTriangles(const float* positions, size_t vertexCount, std::vector<uint32_t>& indices, ImportedMesh& mesh);

// Leaves out the vertices of mesh that no triangle uses and numbers the rest in the order of first use.
void CompactVertices(ImportedMesh& mesh);
