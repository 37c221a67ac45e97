// The window tests' view of a window's picture, derived here independently of the window: where the
// frame stands in the window, how a screenshot compares with a frame, the cross, the notices.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/test_support.h"
#include "tests/support/x_connection.h"

struct PictureArea {
    int x, y, w, h;
};

// The picture is the largest 4:3 rectangle centred in the window.
PictureArea AreaIn(int width, int height);

// The window pixel at the middle of the display pixels of frame column c, row r.
void WindowPointOf(const PictureArea& a, int column, int row, int& x, int& y);

// The colour of a palette entry as the saved picture gives it (8-bit levels).
uint32_t PaletteColour(const IndexedPng& png, int index);

// The saved frame with the mouse cross standing on it at (column, row), as the view loop draws it
// between its passes 2 and 3: both arms inverted (255 - v) at row * 320 + column modulo 65,536,
// addresses past the picture skipped, the centre inverted twice and so unchanged.
IndexedPng WithCross(IndexedPng png, int column, int row);

struct Comparison {
    long exact = 0, neighbour = 0, wrong = 0, checked = 0;
    long barPixels = 0, barNotBlack = 0;
};

// Compares each window pixel with the colour of the frame pixel it shows. At the boundary of two
// frame pixels either may be shown, so a neighbour's colour counts apart from a wrong one.
Comparison CompareWithFrame(const Shot& shot, const IndexedPng& png);

// The window shows the frame with the cross: every pixel in its place, a few at the boundaries of
// frame pixels from the neighbour, none of a colour that is not there.
void ExpectWindowShows(const Shot& shot, const IndexedPng& frame, int crossColumn, int crossRow);

// Whether the window shows the cross's arm pixels at (column, row) inverted: the window pixels in the
// middle of the arm's frame pixels that lie on the picture, compared with the frame's colours there.
// 1: every one inverted, 0: none, -1: mixed or not to be told (a pixel whose inverse looks alike).
int CrossShownAt(const Shot& shot, const IndexedPng& frame, int column, int row);

// The frame a picture saved as the window shows it holds: the picture at the middle of each frame
// pixel's display pixels (nearest neighbour in a 4:3 area), its palette as it is.
IndexedPng FrameOfShownPicture(const IndexedPng& shown);

// A saved picture is the script player's: 320 x 200, every pixel and the palette alike.
void ExpectSamePicture(const IndexedPng& seen, const IndexedPng& expected);

long NotBlack(const Shot& shot);

// The notices' text colour (8-bit 255, 255, 85), which no frame's palette holds.
constexpr uint32_t NoticeTextColour = 0xFFFF55u;
// Pixels of the notices' text colour in the lower quarter of the window.
long NoticeTextPixels(const Shot& shot);
// True when a notice stands anywhere in the window.
bool NoticeShown(const Shot& shot);

// Keeps a screenshot as a PNG when VELARO_WINDOW_SHOTS names a directory (for looking at them),
// named after the test and the label.
void KeepShot(const Shot& shot, const std::string& label);
