// Where an output (window or scaled picture) shows the 320 x 200 picture, and the pixel under each:
// with square pixels (the default), or stretched to 4:3 as mode 13h filled the monitors of its time.
#pragma once

// A rectangle of output pixels.
struct PictureArea {
    int x = 0, y = 0, w = 0, h = 0;
};

// The picture's shape from now on: false (the default) shows the 320 x 200 frame scaled evenly
// (square pixels, 8:5); true stretches it to 4:3 (--crt-aspect).
void SetCrtAspect(bool crt);
bool CrtAspect();
// The output rows of scale 1: 200 with square pixels, 240 at 4:3 (the columns are 320 either way).
int PictureUnitHeight();

// The largest rectangle of the picture's shape centred in an output of width x height pixels, with
// black bars where the output has another shape.
PictureArea PictureRect(int width, int height);

// The picture cell (0 .. cells - 1) shown at an output pixel of a row or column that the picture
// covers from `start` over `length` pixels; held at the first or last cell outside it.
int CellUnder(int position, int start, int length, int cells);
