// Clusters of nearby parts: a median split of their centres along the axis of greatest spread.
#include "mesh/nearby_clusters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

using Centre = std::array<long double, 3>;

// Takes the middle of the mesh's bounding box, not the mean of its vertices, so a densely modelled
// corner does not pull it. A mesh with no positions gets (0, 0, 0).
Centre CentreOf(const ImportedMesh& mesh) {
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    // The infinities let the first position set both bounds. Starting from 0 would draw the origin
    // into the box: x from 10 to 20 would give 10 as its centre instead of 15.
    if (!mesh.positions.empty()) lo[0] = lo[1] = lo[2] = INFINITY, hi[0] = hi[1] = hi[2] = -INFINITY;
    mesh.Widen(lo, hi);
    return {(0.0L + lo[0] + hi[0]) / 2, (0.0L + lo[1] + hi[1]) / 2, (0.0L + lo[2] + hi[2]) / 2};
}

// Splits parts (numbers into centres) into `clusters` groups, appended to groups.
void Split(std::vector<size_t> parts, size_t clusters, const std::vector<Centre>& centres,
           std::vector<std::vector<size_t>>& groups) {
    // Each group is sorted because MergeNearbyParts takes front() as the group's first mesh.
    if (clusters <= 1 || parts.size() <= 1) {
        std::sort(parts.begin(), parts.end());
        groups.push_back(std::move(parts));
        return;
    }
    long double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (size_t p : parts)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], centres[p][k]);
            hi[k] = std::max(hi[k], centres[p][k]);
        }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
    // Equal centres keep the order of the file, so that the split is the same on every machine.
    std::sort(parts.begin(), parts.end(), [&](size_t a, size_t b) {
        return centres[a][axis] != centres[b][axis] ? centres[a][axis] < centres[b][axis] : a < b;
    });
    const size_t first = clusters / 2;
    // The low half gets parts in proportion to its clusters: 10 parts for 3 clusters give first =
    // 1 and cut = 3, then the other 7 split for 2 clusters into 3 and 4. The clamp keeps both
    // halves non-empty.
    const size_t cut = std::max<size_t>(1, std::min(parts.size() - 1, parts.size() * first / clusters));
    std::vector<size_t> low(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(cut));
    std::vector<size_t> high(parts.begin() + static_cast<std::ptrdiff_t>(cut), parts.end());
    // Frees this level's list before the recursion, which would otherwise hold one at every depth.
    parts.clear();
    parts.shrink_to_fit();
    Split(std::move(low), first, centres, groups);
    Split(std::move(high), clusters - first, centres, groups);
}

}  // namespace

void MergeNearbyParts(std::vector<ImportedMesh>& meshes, size_t clusters) {
    if (meshes.empty()) return;
    clusters = std::max<size_t>(1, clusters);
    if (meshes.size() <= clusters) return;
    std::vector<Centre> centres;
    centres.reserve(meshes.size());
    // Split sees only these centres and the mesh numbers, so no mesh moves until the groups are
    // settled.
    for (const ImportedMesh& mesh : meshes) centres.push_back(CentreOf(mesh));
    std::vector<size_t> all(meshes.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    std::vector<std::vector<size_t>> groups;
    Split(std::move(all), clusters, centres, groups);
    // The clusters in the order of their first meshes, as the file had them.
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });
    std::vector<ImportedMesh> merged;
    merged.reserve(groups.size());
    for (const std::vector<size_t>& group : groups) {
        if (group.size() == 1) {
            merged.push_back(std::move(meshes[group.front()]));
            merged.back().joinedFrom = 1;
            continue;
        }
        ImportedMesh joined;
        joined.name = meshes[group.front()].name;
        joined.joinedFrom = group.size();
        for (size_t part : group) {
            ImportedMesh& mesh = meshes[part];
            // Taken before the insert, as the number of vertices already joined: after a part of 8
            // vertices, the next part's index 0 becomes 8.
            const uint32_t base = static_cast<uint32_t>(joined.VertexTotal());
            joined.positions.insert(joined.positions.end(), mesh.positions.begin(), mesh.positions.end());
            for (uint32_t index : mesh.indices) joined.indices.push_back(base + index);
            // Releases the part once it is copied, so that the scene is not held twice. The name
            // was copied from the first part before this empties it.
            mesh = ImportedMesh();
        }
        merged.push_back(std::move(joined));
    }
    meshes.swap(merged);
}
