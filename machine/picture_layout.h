// Where a 4:3 output (window or scaled picture) shows the 320 x 200 picture; the pixel under each.
#pragma once

// A rectangle of output pixels.
struct PictureArea {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 rectangle centred in an output of width x height pixels: the picture as mode 13h
// filled a 4:3 monitor, with black bars where the window has another shape.
PictureArea PictureRect(int width, int height);

// The picture cell (0 .. cells - 1) shown at an output pixel of a row or column that the picture
// covers from `start` over `length` pixels; held at the first or last cell outside it.
int CellUnder(int position, int start, int length, int cells);
