// Hand-worked triangles and the spans they must give, shared by the tests of both viewers' fillers.
#pragma once

#include <cstdint>
#include <vector>

struct ExpectedSpan {
    int32_t y, left, right;
};

struct ScanCase {
    const char* name;
    int32_t x1, y1, x2, y2, x3, y3;
    std::vector<ExpectedSpan> spans;  // rows listed here must hold exactly these spans
    bool onlyThese;                   // and every other row must stay empty
};

inline const std::vector<ScanCase>& HandWorkedScanCases() {
    static const std::vector<ScanCase> cases = {
        // Row 1: E1 from (0, 0) gives 10 div 3 = 3, E3 from (10, 3) gives 10 + 20 div -3 = 4.
        {"TwoEqualCorners", 0, 0, 10, 3, 10, 3, {{0, 0, 0}, {1, 3, 4}, {2, 6, 7}, {3, 10, 10}}, true},
        {"ThreeCornersOnOneRow", -100000, 50, 5, 50, 100000, 50, {}, true},
        {"ThreeEqualCorners", 7, 7, 7, 7, 7, 7, {}, true},
        // E1 is horizontal; E2 gives 330 and E3 gives -10 on row 0, both clipped.
        {"WiderThanTheFrame", -10, 0, 330, 0, 160, 100, {{0, 0, 319}, {100, 160, 160}}, false},
        {"AllRightOfTheFrame", 320, 0, 400, 50, 330, 100, {}, true},
        {"AllLeftOfTheFrame", -1, 0, -50, 50, -10, 100, {}, true},
        {"BelowTheFrame", 0, 200, 10, 250, 5, 300, {}, true},
        {"AboveTheFrame", 0, -1, 10, -50, 5, -30, {}, true},
        {"VerticalSliver", 5, 10, 5, 20, 5, 15,
         {{10, 5, 5}, {11, 5, 5}, {12, 5, 5}, {13, 5, 5}, {14, 5, 5}, {15, 5, 5}, {16, 5, 5}, {17, 5, 5},
          {18, 5, 5}, {19, 5, 5}, {20, 5, 5}},
         true},
        // The same triangle in both windings: each edge is evaluated from its other end.
        {"WindingOne", 0, 0, 10, 3, 3, 9, {{1, 1, 3}}, false},
        {"WindingTwo", 0, 0, 3, 9, 10, 3, {{1, 0, 4}}, false},
        {"BottomRowCorner", 319, 199, 319, 199, 318, 199, {}, true},
        {"FrameCorner", 319, 198, 319, 199, 318, 199, {{198, 319, 319}, {199, 318, 319}}, true},
    };
    return cases;
}
