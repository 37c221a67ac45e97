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

// The same for the places first..end-1 of a drawing order `order` with the screen points `screen`
// (another thread's projection, or a part of the engine's).
template <typename Filler, typename Paint>
inline void DrawFacesOf(const uint16_t* order, const ScreenPoint* screen, int first, int end, Filler fill,
                        Paint paint) {
    for (int k = first; k < end; ++k) {
        const Face& face = FaceTable[order[k] - 1];
        const ScreenPoint& a = screen[face.a - 1];
        const ScreenPoint& b = screen[face.b - 1];
        const ScreenPoint& c = screen[face.c - 1];
        fill(a.x, a.y, b.x, b.y, c.x, c.y, paint(face.colour));
    }
}
