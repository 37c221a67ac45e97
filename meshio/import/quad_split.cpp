// The importer's triangulation of a quad, in its own arithmetic (its vector type, singles).
#include "meshio/import/quad_split.h"

#include <assimp/defs.h>
#include <assimp/vector3.h>
#include <assimp/vector3.inl>

#include <cmath>

#include "mesh/sound_coordinates.h"

namespace {

// Whether the four corners lie in one plane: the volume they span, in doubles, is 0 (doubles hold
// the differences of singles, and their products nearly, so a bent quad is never taken as flat).
bool Flat(const std::vector<float>& positions, const uint32_t q[4]) {
    // A corner that is not sound refuses the file, however the quad splits.
    for (int k = 0; k < 4; ++k)
        if (!SoundPoint(&positions[3 * static_cast<size_t>(q[k])])) return true;
    double d[3][3];
    for (int k = 0; k < 3; ++k)
        for (int axis = 0; axis < 3; ++axis)
            d[k][axis] = static_cast<double>(positions[3 * static_cast<size_t>(q[k + 1]) + axis]) -
                         positions[3 * static_cast<size_t>(q[0]) + axis];
    const double volume = d[0][0] * (d[1][1] * d[2][2] - d[1][2] * d[2][1]) -
                          d[0][1] * (d[1][0] * d[2][2] - d[1][2] * d[2][0]) +
                          d[0][2] * (d[1][0] * d[2][1] - d[1][1] * d[2][0]);
    return volume == 0;
}

}  // namespace

bool SplitQuad(const std::vector<float>& positions, const uint32_t q[4], std::vector<uint32_t>& corners) {
    if (!Flat(positions, q)) return false;
    const auto at = [&positions](uint32_t v) {
        return aiVector3D(positions[3 * static_cast<size_t>(v)], positions[3 * static_cast<size_t>(v) + 1],
                          positions[3 * static_cast<size_t>(v) + 2]);
    };
    unsigned start = 0;
    for (unsigned i = 0; i < 4; ++i) {
        const aiVector3D v0 = at(q[(i + 3) % 4]), v1 = at(q[(i + 2) % 4]), v2 = at(q[(i + 1) % 4]), v = at(q[i]);
        aiVector3D left = v0 - v, diag = v1 - v, right = v2 - v;
        left.Normalize();
        diag.Normalize();
        right.Normalize();
        const float angle = std::acos(left * diag) + std::acos(right * diag);
        if (angle > AI_MATH_PI_F) {
            start = i;
            break;
        }
    }
    corners.insert(corners.end(), {q[start], q[(start + 1) % 4], q[(start + 2) % 4]});
    corners.insert(corners.end(), {q[start], q[(start + 2) % 4], q[(start + 3) % 4]});
    return true;
}
