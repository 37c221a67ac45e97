// Simplification with meshoptimizer: a coarse clustering pass for very large meshes, then the
// edge-collapse simplifier, which keeps the shape; the clustering one only where that cannot go far enough.
#include "meshio/import/simplify.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "mesh/share_room.h"
#include "mesh/weld.h"

namespace {

// Above twice this many times the target, a coarse pass first brings the mesh down to it: the
// edge-collapse simplifier costs about a second per million triangles, the coarse one a twentieth.
constexpr size_t CoarseFactor = 8;
// A mesh of more triangles than this (larger than any a picture of the tests uses) is brought down
// further first, to LargeFactor times the target, whenever it holds more than LargeFrom times it:
// the edge collapses then cost what the screen's triangles need, not what the file holds.
constexpr size_t LargeMesh = 250000;
constexpr size_t LargeFactor = 3;
constexpr size_t LargeFrom = 4;
constexpr int Tries = 8;

size_t UsedVertices(const std::vector<uint32_t>& indices, size_t vertexCount) {
    std::vector<bool> used(vertexCount, false);
    size_t count = 0;
    for (uint32_t index : indices)
        if (!used[index]) {
            used[index] = true;
            ++count;
        }
    return count;
}

// The coarse pass: at most targetFaces triangles, found by clustering vertices on a grid. Its
// output must have room for every index of the input, but it writes only the few it keeps: left
// uninitialised, the room's untouched pages are never given memory (a hundred megabytes and more
// for a file of millions of triangles).
void Coarse(ImportedMesh& mesh, size_t targetFaces) {
    const std::unique_ptr<uint32_t[]> out(new uint32_t[mesh.indices.size()]);
    const size_t n = meshopt_simplifySloppy(out.get(), mesh.indices.data(), mesh.indices.size(),
                                            mesh.positions.data(), mesh.VertexTotal(), 3 * sizeof(float),
                                            targetFaces * 3, FLT_MAX, nullptr);
    mesh.indices.assign(out.get(), out.get() + n);
    mesh.indices.shrink_to_fit();
    CompactVertices(mesh);
}

// At most targetFaces triangles of source: edge collapses first, clustering when they stop short.
std::vector<uint32_t> Reduce(const ImportedMesh& mesh, size_t targetFaces) {
    std::vector<uint32_t> out(mesh.indices.size());
    const size_t target = targetFaces * 3;
    size_t n = meshopt_simplify(out.data(), mesh.indices.data(), mesh.indices.size(), mesh.positions.data(),
                                mesh.VertexTotal(), 3 * sizeof(float), target, FLT_MAX, 0, nullptr);
    if (n > target)
        n = meshopt_simplifySloppy(out.data(), mesh.indices.data(), mesh.indices.size(), mesh.positions.data(),
                                   mesh.VertexTotal(), 3 * sizeof(float), target, FLT_MAX, nullptr);
    out.resize(n);
    return out;
}

// The last resort: the first triangles, in order, as long as their vertices fit.
void KeepFirst(ImportedMesh& mesh, size_t maxFaces, size_t maxVertices) {
    std::vector<bool> used(mesh.VertexTotal(), false);
    size_t vertices = 0, kept = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size() && kept / 3 < maxFaces; i += 3) {
        size_t fresh = 0;
        for (size_t k = 0; k < 3; ++k)
            if (!used[mesh.indices[i + k]]) ++fresh;
        if (vertices + fresh > maxVertices) break;
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t index = mesh.indices[i + k];
            if (!used[index]) {
                used[index] = true;
                ++vertices;
            }
            mesh.indices[kept + k] = index;
        }
        kept += 3;
    }
    mesh.indices.resize(kept);
}

// Brings mesh to at most maxFaces triangles and maxVertices vertices, aiming at target triangles.
void SimplifyWithin(ImportedMesh& mesh, size_t target, size_t maxFaces, size_t maxVertices) {
    const bool large = mesh.FaceTotal() > LargeMesh && mesh.FaceTotal() > LargeFrom * target;
    if (large || mesh.FaceTotal() > 2 * CoarseFactor * target) {
        Coarse(mesh, (large ? LargeFactor : CoarseFactor) * target);
        // The coarse pass may go below its target, even below the room: then the mesh fits as it is.
        if (mesh.FaceTotal() <= maxFaces && mesh.VertexTotal() <= maxVertices) return;
    }
    for (int attempt = 0; attempt < Tries && target > 0; ++attempt) {
        // Never ask for more triangles than the mesh holds now.
        target = std::min(target, mesh.FaceTotal());
        std::vector<uint32_t> out = Reduce(mesh, target);
        const size_t used = UsedVertices(out, mesh.VertexTotal());
        if (used <= maxVertices) {
            mesh.indices.swap(out);
            CompactVertices(mesh);
            return;
        }
        // Too many vertices for the faces (a mesh of loose pieces): aim lower by what was missed.
        const size_t lower = static_cast<size_t>(static_cast<long double>(target) * maxVertices / used * 0.95L);
        target = std::min(target - 1, lower);
    }
    KeepFirst(mesh, maxFaces, maxVertices);
    CompactVertices(mesh);
}

// The mesh's bounding box as a closed box of twelve triangles wound outward.
void BoundingBox(ImportedMesh& mesh, const float lo[3], const float hi[3]) {
    mesh.positions.clear();
    for (int i = 0; i < 8; ++i)
        mesh.positions.insert(mesh.positions.end(), {(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]});
    mesh.indices.clear();
    // Each side's corners counter-clockwise seen from outside.
    const uint32_t sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& s : sides) mesh.indices.insert(mesh.indices.end(), {s[0], s[1], s[2], s[0], s[2], s[3]});
}

}  // namespace

bool SimplifyToFit(ImportedMesh& mesh, size_t maxFaces, size_t maxVertices) {
    if (mesh.FaceTotal() <= maxFaces && mesh.VertexTotal() <= maxVertices) return false;
    size_t target = std::min(maxFaces, mesh.FaceTotal());
    if (target == 0 || maxVertices < 3) {
        mesh.indices.clear();
        mesh.positions.clear();
        return true;
    }
    // What the mesh must keep at least: a box's faces, where the room holds a box; below that, its
    // bounding box shows where it was and how large.
    const size_t least = std::min(FewFaces, mesh.FaceTotal());
    const bool boxFits = maxFaces >= FewFaces && maxVertices >= FewVertices;
    float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    mesh.Widen(lo, hi);
    // Where no box fits (a mesh of very few vertices), its first faces are what is kept at the least.
    ImportedMesh whole;
    if (!boxFits) whole = mesh;
    SimplifyWithin(mesh, target, maxFaces, maxVertices);
    if (mesh.FaceTotal() >= least) return true;
    if (boxFits) {
        BoundingBox(mesh, lo, hi);
    } else {
        mesh = std::move(whole);
        KeepFirst(mesh, least, maxVertices);
        CompactVertices(mesh);
    }
    return true;
}

