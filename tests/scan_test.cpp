// The edge walk, and the filler behind every program's: all cells of the spans, or one colour of the
// checkerboard.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "display/fill_cells.h"
#include "display/scan.h"
#include "display/surface.h"
#include "tests/support/headless_display.h"
#include "tests/support/scan_cases.h"
#include "tests/support/scan_reference.h"

namespace {

// Tests the rasteriser in three layers: the divisor used for edge quotients, the walk that turns
// three corners into one span per row, and the fillers that write those spans to the back buffer.
// Each layer is compared with a plainer model: WrapDiv, ReferenceSpans, and frames painted by
// PaintReference. Hand-worked cases pin down the rules, while random corners with fixed seeds
// reach clipping and 32-bit wrapping and give the same triangles on every run.
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

// Records the spans in the order the walk reports them. Nothing is sorted afterwards, so the
// comparisons below also check the order of the rows.
std::vector<ReferenceSpan> WalkedSpans(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    std::vector<ReferenceSpan> spans;
    scan::ScanTriangle(x1, y1, x2, y2, x3, y3,
                       [&spans](int32_t left, int32_t right, int32_t y) { spans.push_back({left, right, y}); });
    return spans;
}

void ExpectSameSpans(const std::vector<ReferenceSpan>& want, const std::vector<ReferenceSpan>& got,
                     const char* what) {
    // The sizes must agree before got is indexed. This assertion leaves only the helper, not the
    // calling test, so a caller that loops has to look for failures itself.
    ASSERT_EQ(want.size(), got.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(want[i].y, got[i].y) << what;
        EXPECT_EQ(want[i].left, got[i].left) << what << " row " << want[i].y;
        EXPECT_EQ(want[i].right, got[i].right) << what << " row " << want[i].y;
    }
}

// Every divisor meets every dividend, including Min32 with -1, whose true quotient does not fit in
// 32 bits and would overflow in plain signed division.
TEST(EdgeDivisor, QuotientsEqualWrappingDivision) {
    std::vector<int32_t> divisors = {1, -1, 2, -2, 3, -3, 5, 7, -7, 10, 199, 255, 320, 1000, 65535, 65536,
                                     -65537, 1 << 30, -(1 << 30), Max32, Max32 - 1, Min32, Min32 + 1};
    std::vector<int32_t> dividends = {0, 1, -1, 2, -2, Max32, Max32 - 1, Min32, Min32 + 1, 1 << 30, -(1 << 30)};
    std::mt19937 random(7);
    for (int k = 0; k < 200; ++k) divisors.push_back(static_cast<int32_t>(random()));
    for (int k = 0; k < 200; ++k) divisors.push_back(static_cast<int32_t>(random() % 2001) - 1000);
    for (int k = 0; k < 300; ++k) dividends.push_back(static_cast<int32_t>(random()));
    for (int32_t d : divisors) {
        // The random divisors can come out as 0, for which there is no quotient to compare.
        if (d == 0) continue;
        const scan::EdgeDivisor divisor(d);
        std::vector<int32_t> ns = dividends;
        // Exact multiples and their neighbours, where a rounding error would show first.
        for (int32_t q : {1, 2, 3, 100, 12345, 1 << 20}) {
            // With d = 7 and q = 3, m is 21: the dividends 20, 21 and 22 must give 2, 3 and 3, so
            // a quotient off by one shows at once. For large divisors the product wraps, which
            // still leaves a valid dividend.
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
            // A listed row that the walk never reports would otherwise pass unnoticed, since the
            // checks inside the loop run only for rows that are present.
            bool found = false;
            for (const ReferenceSpan& s : spans) {
                if (s.y != want.y) continue;
                found = true;
                EXPECT_EQ(want.left, s.left) << c.name << " row " << want.y;
                EXPECT_EQ(want.right, s.right) << c.name << " row " << want.y;
            }
            EXPECT_TRUE(found) << c.name << " row " << want.y;
        }
        // The listed rows have all been found by now, so an equal count rules out additional ones.
        if (c.onlyThese) {
            EXPECT_EQ(c.spans.size(), spans.size()) << c.name;
        }
    }
}

TEST(ScanTriangle, RowsBeyondTheFrameUseTheUnclippedEdges) {
    // From row -50 to row 300: rows 0..199 each, with the intersections the whole edges give there.
    const std::vector<ReferenceSpan> spans = WalkedSpans(100, -50, 250, 300, -30, 120);
    // This has to hold before front and back are used, which are undefined on an empty vector.
    ASSERT_EQ(200u, spans.size());
    EXPECT_EQ(0, spans.front().y);
    EXPECT_EQ(199, spans.back().y);
    // Row 0: E1 gives 100 + (50 * 150) div 350 = 121; E3 from (-30, 120) gives -30 + (-120 * 130) div -170 = 61.
    EXPECT_EQ(61, spans.front().left);
    EXPECT_EQ(121, spans.front().right);
    // The first row alone says nothing about the change of edge at the third corner, on row 120,
    // so all 200 rows are compared as well.
    ExpectSameSpans(ReferenceSpans(100, -50, 250, 300, -30, 120), spans, "tall");
}

// Corners drawn from a few ranges: near the frame, up to 2048 away, far off, and anywhere in 32 bits,
// where the products and differences wrap.
TEST(ScanTriangle, AgreesWithTheRowByRowRulesAnywhere) {
    std::mt19937 random(20240601);
    // From -300 to 599, which covers the 320 by 200 frame with a margin on every side, so that
    // many triangles are partly clipped.
    const auto near = [&random]() { return static_cast<int32_t>(random() % 900) - 300; };
    const auto far = [&random]() { return static_cast<int32_t>(random() % 400001) - 200000; };
    const auto any = [&random]() { return static_cast<int32_t>(random()); };
    const auto edge = [&random]() -> int32_t {
        const int32_t picks[] = {Min32, Min32 + 1, Max32, Max32 - 1, -1, 0, 199, 200, 319, 320, 1 << 30};
        return picks[random() % 11];
    };
    // Up to 2048 from the origin the walk takes its short road; its bounds get their own cases.
    const auto small = [&random]() { return static_cast<int32_t>(random() % 4097) - 2048; };
    // Values one below, on and one above the 2048 limit on both sides, so that a wrong comparison
    // at the switch between the two roads is caught.
    const auto limit = [&random]() -> int32_t {
        const int32_t picks[] = {-2049, -2048, -2047, 0, 100, 199, 2047, 2048, 2049};
        return picks[random() % 9];
    };
    // From -8192 to 8191, mostly past the short road but still free of wrapping: the largest
    // difference is 16383, and its square, 268402689, fits in 32 bits.
    const auto medium = [&random]() { return static_cast<int32_t>(random() % 16385) - 8192; };
    // The remainder of k picks one kind of corner for the whole triangle, so each of the seven
    // kinds gets 10000 triangles. Cases 3 and 5 choose again for each coordinate, which brings
    // extreme and ordinary values together in one triangle.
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
        // Stops at the first triangle that differs and prints its corners, because the label
        // "random" does not tell which one it was.
        if (HasFatalFailure() || HasNonfatalFailure()) {
            ADD_FAILURE() << "corners " << v[0] << "," << v[1] << " " << v[2] << "," << v[3] << " " << v[4] << ","
                          << v[5];
            return;
        }
    }
}

using Filler = void (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t);

// The three kinds of cells a filler sets, with the parity of x + y that the reference paints.
struct CellKind {
    const char* name;
    Filler fill;
    int parity;  // -1 every pixel, 0 x + y even, 1 x + y odd
};
// The order matters: the shorthands below and the alternating loop in the random test pick entries
// by index, with all cells at 0, even at 1 and odd at 2.
const CellKind CellKinds[] = {
    {"all cells", FillTriangleCells<span_store::Cells::All>, -1},
    {"even cells", FillTriangleCells<span_store::Cells::Even>, 0},
    {"odd cells", FillTriangleCells<span_store::Cells::Odd>, 1},
};
const Filler FillAll = CellKinds[0].fill, FillEven = CellKinds[1].fill, FillOdd = CellKinds[2].fill;

class Fillers : public ::testing::Test {
protected:
    void SetUp() override {
        OpenHeadlessDisplayForTest();
        ClearBuffer(0);
    }
    // A copy of all 320 x 200 pixels, which later drawing does not change.
    static std::vector<uint8_t> Frame() { return std::vector<uint8_t>(BackBuffer, BackBuffer + 64000); }
};

TEST_F(Fillers, HandWorkedSpansInEachKindOfCell) {
    for (const CellKind& kind : CellKinds)
        for (const ScanCase& c : HandWorkedScanCases()) {
            ClearBuffer(0);
            kind.fill(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 9);
            std::vector<uint8_t> want(64000, 0);
            std::vector<ReferenceSpan> spans;
            // PaintReference takes reference spans, so the hand-worked ones are converted and the
            // parity is applied while painting. A span from 3 to 6 on row 1 keeps columns 3 and 5
            // for the even kind, 4 and 6 for the odd.
            for (const ExpectedSpan& e : c.spans) spans.push_back({e.left, e.right, e.y});
            PaintReference(want, spans, 9, kind.parity);
            // When the case does not claim to list every row, the other rows may hold pixels that
            // want lacks, so only the listed rows are compared.
            if (c.onlyThese) {
                EXPECT_EQ(want, Frame()) << c.name << ", " << kind.name;
                continue;
            }
            for (const ExpectedSpan& e : c.spans)
                for (int32_t x = 0; x < 320; ++x)
                    EXPECT_EQ(want[static_cast<size_t>(e.y) * 320 + x], BackBuffer[e.y * 320 + x])
                        << c.name << ", " << kind.name << " at " << x << "," << e.y;
        }
}

TEST_F(Fillers, EvenAndOddCellsShareEverySpanExactly) {
    for (const ScanCase& c : HandWorkedScanCases()) {
        ClearBuffer(0);
        FillEven(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 1);
        // Drawn second, so an odd filler that strayed onto even cells would leave 2 where 1 is
        // expected. A span from 0 to 3 on row 0 must read 1, 2, 1, 2.
        FillOdd(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 2);
        std::vector<uint8_t> want(64000, 0);
        // The spans come from the reference and not from the case's own list, so the whole frame
        // can be compared even where the case names only some rows.
        const std::vector<ReferenceSpan> spans = ReferenceSpans(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        PaintReference(want, spans, 1, 0);
        PaintReference(want, spans, 2, 1);
        EXPECT_EQ(want, Frame()) << c.name;
    }
}

TEST_F(Fillers, SpansOfEveryLengthAndPlace) {
    // Spans of odd and even length starting on odd and even columns, including both frame edges.
    for (int32_t left : {0, 1, 2, 157, 318, 319})
        for (int32_t right = left; right < 320; right += (right < left + 5 ? 1 : 37)) {
            ClearBuffer(0);
            // Only row 3 is checked; the third corner lies a row lower to give the triangle
            // height. With left 157 the right ends are 157 to 162, then 199, 236, 273 and 310.
            FillAll(left, 3, right, 3, left, 4, 200);
            for (int32_t x = 0; x < 320; ++x)
                ASSERT_EQ(x >= left && x <= right ? 200 : 0, BackBuffer[3 * 320 + x]) << left << ".." << right;
        }
}

TEST_F(Fillers, SingleCellsFollowTheCheckerboard) {
    // A one-pixel span at (0, 0) is an even cell, at (0, 1) an odd one.
    FillOdd(0, 0, 0, 0, 1, 0, 5);  // three corners on row 0: nothing at all
    EXPECT_EQ(std::vector<uint8_t>(64000, 0), Frame());
    // This triangle is one column wide and two rows high. The odd filler must skip (0, 0), where x
    // + y is 0, and set (0, 1), which is index 320.
    FillOdd(0, 0, 0, 1, 0, 1, 5);
    EXPECT_EQ(0, BackBuffer[0]);
    EXPECT_EQ(5, BackBuffer[320]);
    // The same triangle in the other kind fills the cell left out before and must keep the 5 below
    // it.
    FillEven(0, 0, 0, 1, 0, 1, 6);
    EXPECT_EQ(6, BackBuffer[0]);
    EXPECT_EQ(5, BackBuffer[320]);
}

TEST_F(Fillers, AFullRowGivesHalfItsPixelsToEachWriter) {
    // The slanted sides move only 1.7 columns per row, from -10 and 330, so rows 0 and 1 both
    // still span the full width. The two rows start with opposite cells.
    FillEven(-10, 0, 330, 0, 160, 100, 3);
    FillOdd(-10, 0, 330, 0, 160, 100, 4);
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

TEST_F(Fillers, OneViewLeavesTheOtherViewsCellsAlone) {
    ClearBuffer(9);
    FillEven(-500, -500, 900, 100, -500, 700, 3);  // covers the whole frame
    // The parity comes from column plus row, not from the index: 321 is odd, yet it is the pixel
    // (1, 1) and belongs to the even cells.
    for (int i = 0; i < 64000; ++i) ASSERT_EQ(((i % 320) + (i / 320)) % 2 == 0 ? 3 : 9, BackBuffer[i]) << i;
}

TEST_F(Fillers, RandomTrianglesPaintExactlyTheirCells) {
    for (const CellKind& kind : CellKinds) {
        ClearBuffer(0);
        // The even and odd kinds share a seed and so draw the same 300 triangles.
        std::mt19937 random(kind.parity < 0 ? 4711 : 99);
        std::vector<uint8_t> want(64000, 0);
        for (int k = 0; k < 300; ++k) {
            int32_t v[6];
            for (int i = 0; i < 6; ++i) v[i] = static_cast<int32_t>(random() % (i % 2 ? 300 : 420)) - 50;
            const uint8_t colour = static_cast<uint8_t>(k);
            kind.fill(v[0], v[1], v[2], v[3], v[4], v[5], colour);
            PaintReference(want, ReferenceSpans(v[0], v[1], v[2], v[3], v[4], v[5]), colour, kind.parity);
            ASSERT_EQ(want, Frame()) << kind.name << ", triangle " << k;
        }
    }
    // Both colours of the checkerboard in turn on one frame.
    ClearBuffer(0);
    std::mt19937 random(99);
    std::vector<uint8_t> want(64000, 0);
    for (int k = 0; k < 300; ++k) {
        int32_t v[6];
        for (int i = 0; i < 6; ++i) v[i] = static_cast<int32_t>(random() % (i % 2 ? 300 : 420)) - 50;
        const uint8_t colour = static_cast<uint8_t>(k);
        // Even k takes the even cells and odd k the odd ones. As the frame is kept throughout, a
        // filler that touches the other kind's cells damages what earlier triangles left there.
        const CellKind& kind = CellKinds[1 + k % 2];
        kind.fill(v[0], v[1], v[2], v[3], v[4], v[5], colour);
        PaintReference(want, ReferenceSpans(v[0], v[1], v[2], v[3], v[4], v[5]), colour, kind.parity);
        ASSERT_EQ(want, Frame()) << kind.name << ", triangle " << k;
    }
}

TEST_F(Fillers, FarCornersWriteOnlyInsideTheFrame) {
    // The frame is the whole back buffer block, so any write outside it is caught by the address
    // sanitizer; inside it, the pixels must be those of the rules.
    const int32_t far[] = {INT32_MIN, INT32_MIN + 1, -70000, -1, 0, 160, 319, 320, 65536, INT32_MAX - 1,
                           INT32_MAX};
    for (const CellKind& kind : CellKinds) {
        // Seeded anew for each kind, so all three meet the same 400 triangles.
        std::mt19937 random(5);
        for (int k = 0; k < 400; ++k) {
            int32_t v[6];
            // Any of the 11 values can be an x or a y, so differences wrap too: INT32_MAX minus
            // INT32_MIN becomes -1.
            for (int32_t& c : v) c = far[random() % 11];
            ClearBuffer(0);
            kind.fill(v[0], v[1], v[2], v[3], v[4], v[5], 1);
            std::vector<uint8_t> want(64000, 0);
            PaintReference(want, ReferenceSpans(v[0], v[1], v[2], v[3], v[4], v[5]), 1, kind.parity);
            ASSERT_EQ(want, Frame()) << kind.name << ", " << k;
        }
    }
}

}  // namespace
