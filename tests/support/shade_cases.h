// Shading fixtures shared by both viewers' tests: the unit face lit from the worked directions.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/store.h"

struct LightCase {
    float x, y, z;
    uint8_t stereo, mono;  // expected shade byte with top shade 127 and 255
};

inline const std::vector<LightCase>& UnitFaceLightCases() {
    static const std::vector<LightCase> cases = {
        {0, 0, 1, 127, 255},  {0, 0, -1, 1, 1},      {40, 40, 40, 73, 147},
        {0, 1, 1, 89, 180},   {1, 0, 0, 1, 1},       {0, 0, 0, 1, 1},
        {0, -3, -4, 1, 1},
        // The squared length of a tiny light rounds to 0 and is guarded to 0.00001, the light then
        // shrinks to 1e-25 and the cosine to 1e-20: shade 1.
        {0, 0, 1e-30f, 1, 1},
        // The squared length of a huge light rounds to infinity, the light to 0: shade 1.
        {0, 0, 1e30f, 1, 1},
    };
    return cases;
}

// Puts the face (0, 0, 0), (1, 0, 0), (0, 1, 0) into the store as face 1, its coordinates written
// directly so that the zeros stay exact; its normal is (0, 0, 1).
inline void StoreUnitFace(bool reversed) {
    VertexCount = 3;
    VertexTable[0] = Vertex{0, 0, 0};
    VertexTable[1] = Vertex{1, 0, 0};
    VertexTable[2] = Vertex{0, 1, 0};
    FaceCount = 1;
    FaceTable[0] = reversed ? Face{1, 3, 2, 0} : Face{1, 2, 3, 0};
}
