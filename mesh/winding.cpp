// Winding: mirrored placements and parts wound inward, decided by the area each part turns outward.
#include "mesh/winding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// The parts as sets of vertices joined by triangles: a union-find over the vertex numbers, whose
// root is always the lowest vertex of its set.
class Parts {
public:
    explicit Parts(size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), uint32_t{0}); }
    uint32_t Find(uint32_t v) {
        while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
        return v;
    }
    void Join(uint32_t a, uint32_t b) {
        a = Find(a);
        b = Find(b);
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }
    // Turns the table into each vertex's part number (0, 1, ... in the order of the parts' lowest
    // vertices) and returns it with the number of parts. In place and in one pass: a root is its own
    // parent and lower than the rest of its set, so when a vertex is reached its parent (never
    // higher) already holds its part number, or is the vertex itself, a root not yet numbered.
    std::vector<uint32_t> TakeNumbers(size_t& count) {
        uint32_t next = 0;
        for (size_t v = 0; v < parent_.size(); ++v) parent_[v] = parent_[v] == v ? next++ : parent_[parent_[v]];
        count = next;
        return std::move(parent_);
    }

private:
    std::vector<uint32_t> parent_;
};

// What a part's faces say about its winding: the area facing away from the centre of its bounding
// box less the area facing it (each face's area times the cosine between its normal and the
// direction from the centre to it), and the area they span either way.
// Doubles hold the differences of two singles exactly (unless their exponents lie far apart) and
// their products to the last bits of a single's: far more than the decision needs, at the speed of
// the processor's vector units rather than of the x87 unit that a long double needs.
struct PartFacing {
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    double outward = 0, spanned = 0;
};

// A triangle's corners in rising order: the key under which copies of one face, in either winding,
// are counted once.
using FaceKey = std::array<uint32_t, 3>;

inline FaceKey KeyOf(const uint32_t* c) {
    FaceKey key{c[0], c[1], c[2]};
    if (key[0] > key[1]) std::swap(key[0], key[1]);
    if (key[1] > key[2]) std::swap(key[1], key[2]);
    if (key[0] > key[1]) std::swap(key[0], key[1]);
    return key;
}

// +1 when the corners run in their key's order or an even turn of it, -1 otherwise.
inline int WindOf(const uint32_t* c) { return ((c[0] > c[1]) + (c[0] > c[2]) + (c[1] > c[2])) % 2 == 0 ? 1 : -1; }

// Sorts the faces from..to (numbers rising) by key, keeping the numbers of one key rising. Most runs
// (the faces around one vertex) hold a handful: an insertion sort, with a general one for long runs.
void SortByKey(const uint32_t* corners, uint32_t* from, uint32_t* to) {
    const auto before = [corners](uint32_t a, uint32_t b) {
        const FaceKey ka = KeyOf(corners + 3 * static_cast<size_t>(a)), kb = KeyOf(corners + 3 * static_cast<size_t>(b));
        return ka != kb ? ka < kb : a < b;
    };
    if (to - from > 24) {
        std::sort(from, to, before);
        return;
    }
    for (uint32_t* i = from + 1; i < to; ++i) {
        const uint32_t t = *i;
        uint32_t* j = i;
        for (; j > from && before(t, j[-1]); --j) *j = j[-1];
        *j = t;
    }
}

}  // namespace

size_t FacesWithoutArea(const ImportedMesh& mesh) {
    size_t none = 0;
    for (size_t t = 0; t < mesh.FaceTotal(); ++t) {
        const float* p[3];
        for (int k = 0; k < 3; ++k) p[k] = &mesh.positions[3 * static_cast<size_t>(mesh.indices[3 * t + k])];
        long double u[3], w[3];
        for (int axis = 0; axis < 3; ++axis) {
            u[axis] = static_cast<long double>(p[1][axis]) - p[0][axis];
            w[axis] = static_cast<long double>(p[2][axis]) - p[0][axis];
        }
        // No area: the cross product of two sides is zero.
        none += u[1] * w[2] == u[2] * w[1] && u[2] * w[0] == u[0] * w[2] && u[0] * w[1] == u[1] * w[0];
    }
    return none;
}

void ReverseWinding(ImportedMesh& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
}

size_t TurnPartsOutward(ImportedMesh& mesh) {
    const size_t vertices = mesh.VertexTotal();
    const uint32_t* corners = mesh.indices.data();
    const size_t triangles = mesh.indices.size() / 3;
    if (triangles == 0) return 0;
    size_t partCount = 0;
    std::vector<uint32_t> partOf;  // by vertex: all corners of a triangle lie in one part
    {
        Parts parts(vertices);
        for (size_t t = 0; t < triangles; ++t) {
            parts.Join(corners[3 * t], corners[3 * t + 1]);
            parts.Join(corners[3 * t], corners[3 * t + 2]);
        }
        partOf = parts.TakeNumbers(partCount);
    }
    // Each part's bounding box (a vertex that no triangle uses widens only a part of its own, which
    // has no faces), then how its faces face the box's centre.
    std::vector<PartFacing> volume(partCount);
    for (size_t v = 0; v < vertices; ++v) {
        PartFacing& part = volume[partOf[v]];
        const float* p = &mesh.positions[3 * v];
        for (int axis = 0; axis < 3; ++axis) {
            part.lo[axis] = std::min<double>(part.lo[axis], p[axis]);
            part.hi[axis] = std::max<double>(part.hi[axis], p[axis]);
        }
    }
    // Copies of one face (a polygon of repeated corners triangulates into many) count once, in the
    // winding most of them have; a face wound both ways as often counts for nothing.
    // The faces in the order of their keys (and, for one key, of their numbers): placed by their
    // lowest corner first (a counting sort, in linear time), then sorted among those that share it.
    std::vector<uint32_t> start(vertices + 1, 0);  // becomes where each lowest corner's faces begin
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t* c = corners + 3 * t;
        ++start[std::min(c[0], std::min(c[1], c[2]))];
    }
    for (size_t v = 1; v <= vertices; ++v) start[v] += start[v - 1];
    std::vector<uint32_t> order(triangles);
    for (size_t t = triangles; t-- > 0;) {
        const uint32_t* c = corners + 3 * t;
        order[--start[std::min(c[0], std::min(c[1], c[2]))]] = static_cast<uint32_t>(t);
    }
    for (size_t v = 0; v < vertices; ++v)
        if (start[v + 1] - start[v] > 1) SortByKey(corners, order.data() + start[v], order.data() + start[v + 1]);
    start = std::vector<uint32_t>();
    for (size_t first = 0; first < triangles;) {
        const uint32_t t = order[first];
        const FaceKey key = KeyOf(corners + 3 * static_cast<size_t>(t));
        int turns = WindOf(corners + 3 * static_cast<size_t>(t));
        size_t last = first + 1;
        for (; last < triangles && KeyOf(corners + 3 * static_cast<size_t>(order[last])) == key; ++last)
            turns += WindOf(corners + 3 * static_cast<size_t>(order[last]));
        first = last;
        if (turns == 0) continue;
        // The face as most of its copies wind it: t's winding, or t's reversed.
        const int sign = (turns > 0 ? 1 : -1) * WindOf(corners + 3 * static_cast<size_t>(t));
        PartFacing& part = volume[partOf[corners[3 * static_cast<size_t>(t)]]];
        double q[3][3];
        for (int k = 0; k < 3; ++k) {
            const float* p = &mesh.positions[3 * static_cast<size_t>(corners[3 * t + k])];
            for (int axis = 0; axis < 3; ++axis) q[k][axis] = p[axis] - (part.lo[axis] + part.hi[axis]) / 2;
        }
        // Twice the area along the normal, and the direction from the centre to the face's centroid.
        double u[3], w[3], d[3];
        for (int axis = 0; axis < 3; ++axis) {
            u[axis] = q[1][axis] - q[0][axis];
            w[axis] = q[2][axis] - q[0][axis];
            d[axis] = (q[0][axis] + q[1][axis] + q[2][axis]) / 3;
        }
        const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const double area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        const double distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // A face without area shows no side, and one through the centre faces neither way.
        if (!(area > 0) || !(distance > 0) || !std::isfinite(area) || !std::isfinite(distance)) continue;
        const double facing = sign * (n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) / distance;
        part.outward += facing;
        part.spanned += std::fabs(facing);
    }
    order = std::vector<uint32_t>();
    std::vector<bool> reverse(volume.size());
    size_t reversed = 0;
    for (size_t p = 0; p < volume.size(); ++p) {
        reverse[p] = volume[p].spanned > 0 && volume[p].outward < -0.5 * volume[p].spanned;
        reversed += reverse[p];
    }
    if (reversed == 0) return 0;
    for (size_t t = 0; t < triangles; ++t)
        if (reverse[partOf[mesh.indices[3 * t]]]) std::swap(mesh.indices[3 * t + 1], mesh.indices[3 * t + 2]);
    return reversed;
}
