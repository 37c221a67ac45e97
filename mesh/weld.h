// Welding: one vertex per position, so that meshes stored as separate triangles (STL) share corners.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <vector>

#include "mesh/imported_mesh.h"

// Makes mesh from vertexCount positions (x, y, z each; coordinates that are not finite become 0,
// -0 becomes 0) and the triangles in indices, which it takes. Triangles that name a vertex past
// vertexCount are dropped; vertices at the same position become one; triangles left with two
// corners in one vertex are dropped; vertices that no triangle uses are left out. Vertices are
// numbered in the order the triangles first use them, and every triangle keeps its corners in
// their order. Returns the number of triangles dropped for naming vertices that do not exist.
size_t WeldTriangles(const float* positions, size_t vertexCount, std::vector<uint32_t>& indices, ImportedMesh& mesh);

// Leaves out the vertices of mesh that no triangle uses and numbers the rest in the order of first use.
void CompactVertices(ImportedMesh& mesh);

// The same welding for triangles that come as their corners' coordinates (as a binary STL stores
// them), taken as they are read: the result is what WeldTriangles gives for those triangles stored
// as separate vertices, without the separate vertices ever being held.
class CornerWelder {
public:
    explicit CornerWelder(size_t expectedTriangles);
    ~CornerWelder();
    CornerWelder(const CornerWelder&) = delete;
    CornerWelder& operator=(const CornerWelder&) = delete;

    // Adds count triangles, each nine singles (x, y, z of three corners, little-endian as on every
    // target), the first at `first` and each `stride` bytes after the one before.
    void AddTriangles(const unsigned char* first, size_t count, size_t stride);
    // The welded mesh (its name is left alone); the welder is spent.
    void Finish(ImportedMesh& mesh);

private:
    static constexpr size_t RecentSize = 1 << 15;
    struct RecentSlot {
        uint32_t key[3];
        uint32_t id;  // a provisional number
    };
    std::vector<RecentSlot> recent_;
    std::vector<std::array<uint32_t, 3>> keys_;  // the position of each provisional number
    std::vector<uint32_t> indices_;              // provisional numbers of the corners
};
