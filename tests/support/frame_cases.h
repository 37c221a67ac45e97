// Small scenes for the frame tests of both viewers: flat squares facing the first view's eye.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/store.h"

// A square in the plane x = depth, spanning y and z from -half to +half around (centreY, centreZ),
// as two faces of the given colour byte. Seen from azimuth 0 and elevation 0 the eye looks along -x,
// so a larger depth is nearer. The coordinates go straight into the table.
inline void AddSquareForTest(float depth, float centreY, float centreZ, float half, uint8_t colour) {
    const int base = VertexCount;
    VertexTable[base + 0] = Vertex{depth, centreY - half, centreZ - half};
    VertexTable[base + 1] = Vertex{depth, centreY + half, centreZ - half};
    VertexTable[base + 2] = Vertex{depth, centreY + half, centreZ + half};
    VertexTable[base + 3] = Vertex{depth, centreY - half, centreZ + half};
    VertexCount = base + 4;
    const auto v = [base](int k) { return static_cast<uint16_t>(base + k); };
    FaceTable[FaceCount] = Face{v(1), v(2), v(3), colour};
    FaceTable[FaceCount + 1] = Face{v(1), v(3), v(4), colour};
    FaceCount += 2;
}

inline std::vector<uint8_t> BackBufferCopy(const uint8_t* buffer) {
    return std::vector<uint8_t>(buffer, buffer + 64000);
}
