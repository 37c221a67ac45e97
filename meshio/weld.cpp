// Welding and compaction of imported meshes.
#include "meshio/weld.h"

#include <meshoptimizer.h>

#include <cmath>

namespace {

constexpr uint32_t Unused = ~0u;

// Drops the triangles (runs of three) that name a vertex at or past vertexCount; returns how many.
size_t DropBadTriangles(std::vector<uint32_t>& indices, size_t vertexCount) {
    size_t kept = 0, dropped = 0;
    const size_t n = indices.size() / 3 * 3;
    for (size_t i = 0; i < n; i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            ++dropped;
            continue;
        }
        indices[kept++] = a;
        indices[kept++] = b;
        indices[kept++] = c;
    }
    indices.resize(kept);
    return dropped;
}

// Renumbers through remap (old vertex -> new, Unused when left out) into mesh.
void ApplyRemap(const float* positions, size_t vertexCount, const std::vector<uint32_t>& remap, size_t unique,
                std::vector<uint32_t>& indices, ImportedMesh& mesh) {
    std::vector<float> out(unique * 3);
    for (size_t v = 0; v < vertexCount; ++v) {
        const uint32_t to = remap[v];
        if (to == Unused) continue;
        out[3 * to] = positions[3 * v];
        out[3 * to + 1] = positions[3 * v + 1];
        out[3 * to + 2] = positions[3 * v + 2];
    }
    for (uint32_t& index : indices) index = remap[index];
    mesh.positions.swap(out);
    mesh.indices.swap(indices);
}

}  // namespace

size_t WeldTriangles(float* positions, size_t vertexCount, std::vector<uint32_t>& indices, ImportedMesh& mesh) {
    // Bit patterns are compared below, so every position gets one spelling first.
    for (size_t i = 0; i < vertexCount * 3; ++i) {
        float& c = positions[i];
        if (!std::isfinite(c) || c == 0.0f) c = 0.0f;
    }
    const size_t dropped = DropBadTriangles(indices, vertexCount);
    std::vector<uint32_t> remap(vertexCount, Unused);
    size_t unique = 0;
    if (!indices.empty())
        unique = meshopt_generateVertexRemap(remap.data(), indices.data(), indices.size(), positions, vertexCount,
                                             3 * sizeof(float));
    ApplyRemap(positions, vertexCount, remap, unique, indices, mesh);
    // Triangles whose corners met in one vertex have no area left and would draw a line at most.
    size_t kept = 0;
    std::vector<uint32_t>& out = mesh.indices;
    for (size_t i = 0; i + 2 < out.size(); i += 3) {
        const uint32_t a = out[i], b = out[i + 1], c = out[i + 2];
        if (a == b || b == c || a == c) continue;
        out[kept++] = a;
        out[kept++] = b;
        out[kept++] = c;
    }
    if (kept != out.size()) {
        out.resize(kept);
        CompactVertices(mesh);
    }
    return dropped;
}

void CompactVertices(ImportedMesh& mesh) {
    const size_t vertexCount = mesh.VertexTotal();
    std::vector<uint32_t> remap(vertexCount, Unused);
    uint32_t next = 0;
    for (uint32_t index : mesh.indices)
        if (remap[index] == Unused) remap[index] = next++;
    std::vector<uint32_t> indices;
    indices.swap(mesh.indices);
    const std::vector<float> positions(mesh.positions);
    ApplyRemap(positions.data(), vertexCount, remap, next, indices, mesh);
}
