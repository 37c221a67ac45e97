// The edge walk shared by the fillers, and the stereo viewer's checkerboard fillers.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "variants/two_eye/checkerboard_fill.h"
#include "display/scan.h"
#include "display/surface.h"
#include "tests/scan_cases.h"
#include "tests/scan_reference.h"
#include "tests/test_support.h"

namespace {

constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

std::vector<ReferenceSpan> WalkedSpans(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    std::vector<ReferenceSpan> spans;
    scan::ScanTriangle(x1, y1, x2, y2, x3, y3,
                       [&spans](int32_t left, int32_t right, int32_t y) { spans.push_back({left, right, y}); });
    return spans;
}

void ExpectSameSpans(const std::vector<ReferenceSpan>& want, const std::vector<ReferenceSpan>& got,
                     const char* what) {
    ASSERT_EQ(want.size(), got.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(want[i].y, got[i].y) << what;
        EXPECT_EQ(want[i].left, got[i].left) << what << " row " << want[i].y;
        EXPECT_EQ(want[i].right, got[i].right) << what << " row " << want[i].y;
    }
}

TEST(EdgeDivisor, QuotientsEqualWrappingDivision) {
    std::vector<int32_t> divisors = {1, -1, 2, -2, 3, -3, 5, 7, -7, 10, 199, 255, 320, 1000, 65535, 65536,
                                     -65537, 1 << 30, -(1 << 30), Max32, Max32 - 1, Min32, Min32 + 1};
    std::vector<int32_t> dividends = {0, 1, -1, 2, -2, Max32, Max32 - 1, Min32, Min32 + 1, 1 << 30, -(1 << 30)};
    std::mt19937 random(7);
    for (int k = 0; k < 200; ++k) divisors.push_back(static_cast<int32_t>(random()));
    for (int k = 0; k < 200; ++k) divisors.push_back(static_cast<int32_t>(random() % 2001) - 1000);
    for (int k = 0; k < 300; ++k) dividends.push_back(static_cast<int32_t>(random()));
    for (int32_t d : divisors) {
        if (d == 0) continue;
        const scan::EdgeDivisor divisor(d);
        std::vector<int32_t> ns = dividends;
        // Exact multiples and their neighbours, where a rounding error would show first.
        for (int32_t q : {1, 2, 3, 100, 12345, 1 << 20}) {
            const int32_t m = WrapMul(d, q);
            ns.insert(ns.end(), {m, WrapAdd(m, 1), WrapSub(m, 1), WrapSub(0, m), WrapAdd(WrapSub(0, m), 1)});
        }
        for (int32_t n : ns) ASSERT_EQ(WrapDiv(n, d), divisor.Divide(n)) << n << " div " << d;
    }
}

TEST(ScanTriangle, HandWorkedSpans) {
    for (const ScanCase& c : HandWorkedScanCases()) {
        const std::vector<ReferenceSpan> spans = WalkedSpans(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        for (const ExpectedSpan& want : c.spans) {
            bool found = false;
            for (const ReferenceSpan& s : spans) {
                if (s.y != want.y) continue;
                found = true;
                EXPECT_EQ(want.left, s.left) << c.name << " row " << want.y;
                EXPECT_EQ(want.right, s.right) << c.name << " row " << want.y;
            }
            EXPECT_TRUE(found) << c.name << " row " << want.y;
        }
        if (c.onlyThese) {
            EXPECT_EQ(c.spans.size(), spans.size()) << c.name;
        }
    }
}

TEST(ScanTriangle, RowsBeyondTheFrameUseTheUnclippedEdges) {
    // From row -50 to row 300: rows 0..199 each, with the intersections the whole edges give there.
    const std::vector<ReferenceSpan> spans = WalkedSpans(100, -50, 250, 300, -30, 120);
    ASSERT_EQ(200u, spans.size());
    EXPECT_EQ(0, spans.front().y);
    EXPECT_EQ(199, spans.back().y);
    // Row 0: E1 gives 100 + (50 * 150) div 350 = 121; E3 from (-30, 120) gives -30 + (-120 * 130) div -170 = 61.
    EXPECT_EQ(61, spans.front().left);
    EXPECT_EQ(121, spans.front().right);
    ExpectSameSpans(ReferenceSpans(100, -50, 250, 300, -30, 120), spans, "tall");
}

// Corners drawn from a few ranges: near the frame, up to 2048 away, far off, and anywhere in 32 bits,
// where the products and differences wrap.
TEST(ScanTriangle, AgreesWithTheRowByRowRulesAnywhere) {
    std::mt19937 random(20240601);
    const auto near = [&random]() { return static_cast<int32_t>(random() % 900) - 300; };
    const auto far = [&random]() { return static_cast<int32_t>(random() % 400001) - 200000; };
    const auto any = [&random]() { return static_cast<int32_t>(random()); };
    const auto edge = [&random]() -> int32_t {
        const int32_t picks[] = {Min32, Min32 + 1, Max32, Max32 - 1, -1, 0, 199, 200, 319, 320, 1 << 30};
        return picks[random() % 11];
    };
    // Up to 2048 from the origin the walk takes its short road; its bounds get their own cases.
    const auto small = [&random]() { return static_cast<int32_t>(random() % 4097) - 2048; };
    const auto limit = [&random]() -> int32_t {
        const int32_t picks[] = {-2049, -2048, -2047, 0, 100, 199, 2047, 2048, 2049};
        return picks[random() % 9];
    };
    const auto medium = [&random]() { return static_cast<int32_t>(random() % 16385) - 8192; };
    for (int k = 0; k < 70000; ++k) {
        int32_t v[6];
        for (int32_t& c : v) {
            switch (k % 7) {
                case 0: c = near(); break;
                case 1: c = far(); break;
                case 2: c = any(); break;
                case 3: c = (random() & 1) ? edge() : near(); break;
                case 4: c = small(); break;
                case 5: c = (random() & 1) ? limit() : small(); break;
                default: c = medium(); break;
            }
        }
        ExpectSameSpans(ReferenceSpans(v[0], v[1], v[2], v[3], v[4], v[5]),
                        WalkedSpans(v[0], v[1], v[2], v[3], v[4], v[5]), "random");
        if (HasFatalFailure() || HasNonfatalFailure()) {
            ADD_FAILURE() << "corners " << v[0] << "," << v[1] << " " << v[2] << "," << v[3] << " " << v[4] << ","
                          << v[5];
            return;
        }
    }
}

class StereoFillers : public ::testing::Test {
protected:
    void SetUp() override {
        OpenHeadlessDisplayForTest();
        ClearBuffer(0);
    }
    static std::vector<uint8_t> Frame() { return std::vector<uint8_t>(BackBuffer, BackBuffer + 64000); }
};

TEST_F(StereoFillers, EvenAndOddCellsShareEverySpanExactly) {
    for (const ScanCase& c : HandWorkedScanCases()) {
        ClearBuffer(0);
        FillTriangleEven(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 1);
        FillTriangleOdd(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 2);
        std::vector<uint8_t> want(64000, 0);
        const std::vector<ReferenceSpan> spans = ReferenceSpans(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        PaintReference(want, spans, 1, 0);
        PaintReference(want, spans, 2, 1);
        EXPECT_EQ(want, Frame()) << c.name;
    }
}

TEST_F(StereoFillers, SingleCellsFollowTheCheckerboard) {
    // A one-pixel span at (0, 0) is an even cell, at (0, 1) an odd one.
    FillTriangleOdd(0, 0, 0, 0, 1, 0, 5);  // three corners on row 0: nothing at all
    EXPECT_EQ(std::vector<uint8_t>(64000, 0), Frame());
    FillTriangleOdd(0, 0, 0, 1, 0, 1, 5);
    EXPECT_EQ(0, BackBuffer[0]);
    EXPECT_EQ(5, BackBuffer[320]);
    FillTriangleEven(0, 0, 0, 1, 0, 1, 6);
    EXPECT_EQ(6, BackBuffer[0]);
    EXPECT_EQ(5, BackBuffer[320]);
}

TEST_F(StereoFillers, AFullRowGivesHalfItsPixelsToEachWriter) {
    FillTriangleEven(-10, 0, 330, 0, 160, 100, 3);
    FillTriangleOdd(-10, 0, 330, 0, 160, 100, 4);
    for (int y : {0, 1}) {
        int even = 0, odd = 0;
        for (int x = 0; x < 320; ++x) {
            const uint8_t p = BackBuffer[y * 320 + x];
            EXPECT_EQ((x + y) % 2 == 0 ? 3 : 4, p) << x << "," << y;
            even += p == 3;
            odd += p == 4;
        }
        if (y == 0) {
            EXPECT_EQ(160, even);
            EXPECT_EQ(160, odd);
        }
    }
}

TEST_F(StereoFillers, OneViewLeavesTheOtherViewsCellsAlone) {
    ClearBuffer(9);
    FillTriangleEven(-500, -500, 900, 100, -500, 700, 3);  // covers the whole frame
    for (int i = 0; i < 64000; ++i) ASSERT_EQ(((i % 320) + (i / 320)) % 2 == 0 ? 3 : 9, BackBuffer[i]) << i;
}

TEST_F(StereoFillers, RandomTrianglesPaintExactlyTheirCells) {
    std::mt19937 random(99);
    std::vector<uint8_t> want(64000, 0);
    for (int k = 0; k < 300; ++k) {
        int32_t v[6];
        for (int i = 0; i < 6; ++i) v[i] = static_cast<int32_t>(random() % (i % 2 ? 300 : 420)) - 50;
        const uint8_t colour = static_cast<uint8_t>(k);
        const int parity = k % 2;
        if (parity == 0)
            FillTriangleEven(v[0], v[1], v[2], v[3], v[4], v[5], colour);
        else
            FillTriangleOdd(v[0], v[1], v[2], v[3], v[4], v[5], colour);
        PaintReference(want, ReferenceSpans(v[0], v[1], v[2], v[3], v[4], v[5]), colour, parity);
        ASSERT_EQ(want, Frame()) << "triangle " << k;
    }
}

}  // namespace
