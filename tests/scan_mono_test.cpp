// The mono viewer's solid filler.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "variants/mono/solid_fill.h"
#include "display/surface.h"
#include "tests/scan_cases.h"
#include "tests/scan_reference.h"
#include "tests/test_support.h"

namespace {

// Checks FillTriangle by comparing the back buffer with an expected frame of 64000 bytes, one per
// pixel and 320 to a row. The fixture opens the display and clears the buffer before each test,
// and Frame copies the pixels so that whole frames compare by value. The expected pixels come from
// spans worked by hand, or from ReferenceSpans painted by PaintReference, where parity -1 selects
// every pixel.
class MonoFiller : public ::testing::Test {
protected:
    void SetUp() override {
        OpenHeadlessDisplayForTest();
        ClearBuffer(0);
    }
    static std::vector<uint8_t> Frame() { return std::vector<uint8_t>(BackBuffer, BackBuffer + 64000); }
};

TEST_F(MonoFiller, HandWorkedSpans) {
    for (const ScanCase& c : HandWorkedScanCases()) {
        ClearBuffer(0);
        FillTriangle(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 9);
        std::vector<uint8_t> want(64000, 0);
        for (const ExpectedSpan& s : c.spans)
            for (int32_t x = s.left; x <= s.right; ++x) want[static_cast<size_t>(s.y) * 320 + x] = 9;
        // With onlyThese set the whole frame must match. Otherwise only the listed rows count, but
        // over all 320 columns, so a span one pixel too long still fails.
        if (c.onlyThese) {
            EXPECT_EQ(want, Frame()) << c.name;
            continue;
        }
        for (const ExpectedSpan& s : c.spans)
            for (int32_t x = 0; x < 320; ++x)
                EXPECT_EQ(want[static_cast<size_t>(s.y) * 320 + x], BackBuffer[s.y * 320 + x])
                    << c.name << " at " << x << "," << s.y;
    }
}

TEST_F(MonoFiller, SpansOfEveryLengthAndPlace) {
    // Spans of odd and even length starting on odd and even columns, including both frame edges.
    for (int32_t left : {0, 1, 2, 157, 318, 319})
        for (int32_t right = left; right < 320; right += (right < left + 5 ? 1 : 37)) {
            ClearBuffer(0);
            // The left edge is vertical, so row 3 must run from left to right exactly. For left 0
            // the right ends are 0 to 5, then 42, 79 and so on to 301.
            FillTriangle(left, 3, right, 3, left, 4, 200);
            for (int32_t x = 0; x < 320; ++x)
                ASSERT_EQ(x >= left && x <= right ? 200 : 0, BackBuffer[3 * 320 + x]) << left << ".." << right;
        }
}

TEST_F(MonoFiller, RandomTrianglesPaintExactlyTheirSpans) {
    std::mt19937 random(4711);
    std::vector<uint8_t> want(64000, 0);
    // Neither frame is cleared between triangles, so painting over older colours is tested too.
    // The colour wraps: triangle 256 paints 0 again.
    for (int k = 0; k < 300; ++k) {
        int32_t v[6];
        for (int i = 0; i < 6; ++i) v[i] = static_cast<int32_t>(random() % (i % 2 ? 300 : 420)) - 50;
        const uint8_t colour = static_cast<uint8_t>(k);
        FillTriangle(v[0], v[1], v[2], v[3], v[4], v[5], colour);
        PaintReference(want, ReferenceSpans(v[0], v[1], v[2], v[3], v[4], v[5]), colour, -1);
        ASSERT_EQ(want, Frame()) << "triangle " << k;
    }
}

TEST_F(MonoFiller, FarCornersWriteOnlyInsideTheFrame) {
    // The frame is the whole back buffer block, so any write outside it is caught by the address
    // sanitizer; inside it, the pixels must be those of the rules.
    const int32_t far[] = {INT32_MIN, INT32_MIN + 1, -70000, -1, 0, 160, 319, 320, 65536, INT32_MAX - 1,
                           INT32_MAX};
    std::mt19937 random(5);
    for (int k = 0; k < 400; ++k) {
        int32_t v[6];
        for (int32_t& c : v) c = far[random() % 11];
        ClearBuffer(0);
        FillTriangle(v[0], v[1], v[2], v[3], v[4], v[5], 1);
        std::vector<uint8_t> want(64000, 0);
        PaintReference(want, ReferenceSpans(v[0], v[1], v[2], v[3], v[4], v[5]), 1, -1);
        ASSERT_EQ(want, Frame()) << k;
    }
}

}  // namespace
