// The pass over the faces that every frame makes: FaceOrder from the farthest face to the nearest.
#pragma once

#include <cstdint>

#include "mesh/store.h"

// Calls fill(x1, y1, x2, y2, x3, y3, colour) for every face in drawing order, with the face's
// corners in its own vertex order from ScreenTable and the colour that paint() makes of its byte.
template <typename Filler, typename Paint>
inline void DrawFaces(Filler fill, Paint paint) {
    for (int k = 0; k < FaceCount; ++k) {
        const Face& face = FaceTable[FaceOrder[k] - 1];
        const ScreenPoint& a = ScreenTable[face.a - 1];
        const ScreenPoint& b = ScreenTable[face.b - 1];
        const ScreenPoint& c = ScreenTable[face.c - 1];
        fill(a.x, a.y, b.x, b.y, c.x, c.y, paint(face.colour));
    }
}
