// Winding: mirrored placements and parts wound inward, decided by each part's signed volume.
#include "meshio/import/winding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// The parts as sets of vertices joined by triangles: a union-find over the vertex numbers.
class Parts {
public:
    explicit Parts(size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), uint32_t{0}); }
    // Each step points v at its grandparent, so chains shorten as they are walked and no recursion
    // is needed. v must be below the count given to the constructor.
    uint32_t Find(uint32_t v) {
        while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
        return v;
    }
    void Join(uint32_t a, uint32_t b) {
        a = Find(a);
        b = Find(b);
        // The lower root wins, so links only ever lead to smaller numbers and cannot form a cycle:
        // joining 7 and 3 sets parent_[7] to 3.
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<uint32_t> parent_;
};

struct PartVolume {
    // The box starts inside out, so the first corner sets both bounds.
    long double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    long double signedVolume = 0, spanned = 0;
};

}  // namespace

void ReverseWinding(ImportedMesh& mesh) {
    // A trailing run of fewer than three indices is left alone.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
}

// Every index must be below VertexTotal(): the indices address the union-find, slot and the
// positions unchecked.
size_t TurnPartsOutward(ImportedMesh& mesh) {
    const size_t vertices = mesh.VertexTotal();
    const std::vector<uint32_t>& corners = mesh.indices;
    const size_t triangles = corners.size() / 3;
    if (triangles == 0) return 0;
    Parts parts(vertices);
    for (size_t t = 0; t < triangles; ++t) {
        parts.Join(corners[3 * t], corners[3 * t + 1]);
        parts.Join(corners[3 * t], corners[3 * t + 2]);
    }
    // Each part's number (its root) and bounding box, then its volumes about the box's centre.
    std::vector<uint32_t> partOf(triangles);
    // Maps a root to its dense part number, UINT32_MAX until a triangle first reaches it; vertices
    // without triangles get no part.
    std::vector<uint32_t> slot(vertices, UINT32_MAX);
    std::vector<PartVolume> volume;
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t root = parts.Find(corners[3 * t]);
        if (slot[root] == UINT32_MAX) {
            slot[root] = static_cast<uint32_t>(volume.size());
            volume.emplace_back();
        }
        partOf[t] = slot[root];
        // Taken after emplace_back, which may move the elements.
        PartVolume& part = volume[partOf[t]];
        for (int k = 0; k < 3; ++k) {
            const float* p = &mesh.positions[3 * static_cast<size_t>(corners[3 * t + k])];
            for (int axis = 0; axis < 3; ++axis) {
                part.lo[axis] = std::min<long double>(part.lo[axis], p[axis]);
                part.hi[axis] = std::max<long double>(part.hi[axis], p[axis]);
            }
        }
    }
    // A second pass, because the centre is known only once the whole part has been boxed.
    for (size_t t = 0; t < triangles; ++t) {
        PartVolume& part = volume[partOf[t]];
        long double q[3][3];
        for (int k = 0; k < 3; ++k) {
            const float* p = &mesh.positions[3 * static_cast<size_t>(corners[3 * t + k])];
            for (int axis = 0; axis < 3; ++axis) q[k][axis] = p[axis] - (part.lo[axis] + part.hi[axis]) / 2;
        }
        // Six times the signed volume of the tetrahedron from the centre to the triangle.
        const long double v = q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) -
                              q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
                              q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
        part.signedVolume += v;
        part.spanned += std::fabs(v);
    }
    std::vector<bool> reverse(volume.size());
    size_t reversed = 0;
    for (size_t p = 0; p < volume.size(); ++p) {
        // The factor six cancels in this comparison. A unit cube wound inward sums to -6 with 6
        // spanned, and -6 < -3 reverses it; terms -1, -1 and 1 give -1 against -1.5, so that part
        // stays.
        reverse[p] = volume[p].spanned > 0 && volume[p].signedVolume < -0.5L * volume[p].spanned;
        reversed += reverse[p];
    }
    if (reversed == 0) return 0;
    for (size_t t = 0; t < triangles; ++t)
        if (reverse[partOf[t]]) std::swap(mesh.indices[3 * t + 1], mesh.indices[3 * t + 2]);
    return reversed;
}
