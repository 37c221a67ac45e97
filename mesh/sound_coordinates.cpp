// The test of an imported file's coordinates, which refuses the file when one fails it.
#include "mesh/sound_coordinates.h"

#include <cmath>

bool SoundPoint(const float* p) {
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(p[k]) <= LargestCoordinate)) return false;
    return true;
}

bool SoundCorners(const float* positions, size_t vertexCount, const std::vector<uint32_t>& indices) {
    if (positions == nullptr) return true;
    for (uint32_t index : indices)
        if (index < vertexCount && !SoundPoint(positions + 3 * static_cast<size_t>(index))) return false;
    return true;
}

const char* const UnsoundCoordinates = "it holds coordinates that are not finite numbers or lie beyond 1e18";
