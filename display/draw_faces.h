// The pass over the faces that every frame makes: FaceOrder from the farthest face to the nearest.
#pragma once

#include <cstdint>

#include "mesh/store.h"

// How far ahead of the face being drawn the pass asks for the tables' lines: the face a few places
// on, and the corners of a nearer one. The order visits the tables in depth order, all over them,
// and the filler's work per face is short, so a large mesh would otherwise wait on memory at every face.
constexpr int FaceLookAhead = 16;
constexpr int CornerLookAhead = 8;

// Calls fill(x1, y1, x2, y2, x3, y3, colour) for the places first..end-1 of a drawing order `order`
// with the screen points `screen` (the engine's, another thread's projection, or a part of either),
// with each face's corners in its own vertex order and the colour that paint() makes of its byte.
template <typename Filler, typename Paint>
inline void DrawFacesOf(const uint16_t* order, const ScreenPoint* screen, int first, int end, Filler fill,
                        Paint paint) {
    const Face* const faces = FaceTable;
    const int last = end - 1;
    for (int k = first; k < end; ++k) {
        const int ahead = k + FaceLookAhead < last ? k + FaceLookAhead : last;
        __builtin_prefetch(&faces[order[ahead] - 1]);
        const int near = k + CornerLookAhead < last ? k + CornerLookAhead : last;
        const Face& soon = faces[order[near] - 1];
        __builtin_prefetch(&screen[soon.a - 1]);
        __builtin_prefetch(&screen[soon.b - 1]);
        __builtin_prefetch(&screen[soon.c - 1]);
        const Face& face = faces[order[k] - 1];
        const ScreenPoint& a = screen[face.a - 1];
        const ScreenPoint& b = screen[face.b - 1];
        const ScreenPoint& c = screen[face.c - 1];
        fill(a.x, a.y, b.x, b.y, c.x, c.y, paint(face.colour));
    }
}

// Every face of the engine's tables in drawing order (FaceOrder over ScreenTable).
template <typename Filler, typename Paint>
inline void DrawFaces(Filler fill, Paint paint) {
    DrawFacesOf(FaceOrder, ScreenTable, 0, FaceCount, fill, paint);
}
