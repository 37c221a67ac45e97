// Face shading with either program's top shade (127 stereo, 255 mono), the light marker and the
// shading guards.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <cstring>
#include <limits>
#include <vector>

#include "mesh/geometry.h"
#include "mesh/store.h"
#include "tests/support/box_scene.h"
#include "tests/support/engine_reset.h"
#include "tests/support/reference_render.h"
#include "tests/support/shade_cases.h"
#include "view/shade.h"

namespace {

// Shades small hand-made faces, the box scene and random faces with both top shades, and checks
// the colour bytes and the light marker's two vertices. Everything passes through global tables: a
// test fills the store, creates the marker if it needs one, sets any divisor or offset, shades,
// and reads the tables back. Vertex and face numbers count from 1 while the tables count from 0,
// hence the "- 1" in the lookups. The two guard functions are tested on their own, without the
// store.
constexpr int StereoTop = 127, MonoTop = 255;

// Shading with the stereo top shade, which the worked values of most cases below assume.
void ShadeStereoTop(float lightX, float lightY, float lightZ) { ShadeFacesWithTop(lightX, lightY, lightZ, StereoTop); }

// The reset keeps one test's divisor, offset, marker length or marker colour from reaching the
// next, since the worked values assume the starting settings.
class Shading : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineForTest(); }
};

TEST_F(Shading, UnitFaceUnderEachLightWithEitherTopShade) {
    for (const LightCase& c : UnitFaceLightCases()) {
        StoreUnitFace(false);
        ShadeFacesWithTop(c.x, c.y, c.z, StereoTop);
        EXPECT_EQ(c.stereo, FaceTable[0].colour) << c.x << "," << c.y << "," << c.z;
        // The second call shades the same stored face, so it also shows that the result does not
        // depend on the colour the first call left there.
        ShadeFacesWithTop(c.x, c.y, c.z, MonoTop);
        EXPECT_EQ(c.mono, FaceTable[0].colour) << c.x << "," << c.y << "," << c.z;
    }
}

// Faces that are neither unit nor level, each value worked by hand in singles. Both the engine and the
// reference used by the tests below must give them.
TEST_F(Shading, TiltedAndScaledFacesGetTheBytesWorkedByHand) {
    struct Case {
        const char* what;
        Vertex b, c;  // the first corner is the origin
        float lx, ly, lz;
        uint8_t stereo, mono;
    } cases[] = {
        // Normal (0, 0, 6). The light (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8) in singles,
        // 0.8 being 0.800000012; |l|^2 = 1.00000005 rounds to 1. cos = 6 x 0.800000012 / 6, rounded
        // to 0.800000012: 127 cos = 101.6 and 255 cos = 204.000003, which rounds to 204.
        {"a 2 x 3 face under (0, 3, 4)", {2, 0, 0}, {0, 3, 0}, 0, 3, 4, 101, 204},
        // Normal (0, -12, 16), of length 20: under (0, 0, 1) cos = 16 / 20, the same bytes.
        {"a tilted face under (0, 0, 1)", {4, 0, 0}, {0, 4, 3}, 0, 0, 1, 101, 204},
        // Under (3, 0, 4): dot = 16 x 0.800000012 = 12.8000002, cos = 0.640000010, rounded to
        // 0.639999986: 127 cos = 81.28, 255 cos = 163.19999.
        {"a tilted face under (3, 0, 4)", {4, 0, 0}, {0, 4, 3}, 3, 0, 4, 81, 163},
        // Under (0, -3, 4) the light lies along the normal: cos = 20.0000005 / 20, rounded to 1.
        {"a tilted face under (0, -3, 4)", {4, 0, 0}, {0, 4, 3}, 0, -3, 4, 127, 255},
        // Under (0, 3, -4) it lies against it: cos = -1, the floor.
        {"a tilted face under (0, 3, -4)", {4, 0, 0}, {0, 4, 3}, 0, 3, -4, 1, 1},
        // Normal (0, -1, 1): |n| = 1.41421354 in singles, cos = 0.707106793, rounded to 0.707106769.
        {"a face at 45 degrees under (0, 0, 2)", {1, 0, 0}, {0, 1, 1}, 0, 0, 2, 89, 180},
    };
    for (const Case& c : cases)
        for (const int top : {StereoTop, MonoTop}) {
            const uint8_t want = top == StereoTop ? c.stereo : c.mono;
            VertexCount = 3;
            VertexTable[0] = Vertex{0, 0, 0};
            VertexTable[1] = c.b;
            VertexTable[2] = c.c;
            FaceCount = 1;
            FaceTable[0] = Face{1, 2, 3, 0};
            ShadeFacesWithTop(c.lx, c.ly, c.lz, top);
            EXPECT_EQ(want, FaceTable[0].colour) << c.what << ", top " << top;
            FaceTable[0].colour = 0;
            ReferenceShade(c.lx, c.ly, c.lz, top);
            EXPECT_EQ(want, FaceTable[0].colour) << c.what << ", top " << top << ", the reference";
        }
    // The reference gives the unit face's bytes too.
    for (const LightCase& c : UnitFaceLightCases()) {
        StoreUnitFace(false);
        ReferenceShade(c.x, c.y, c.z, StereoTop);
        EXPECT_EQ(c.stereo, FaceTable[0].colour) << c.x << "," << c.y << "," << c.z << ", the reference";
        ReferenceShade(c.x, c.y, c.z, MonoTop);
        EXPECT_EQ(c.mono, FaceTable[0].colour) << c.x << "," << c.y << "," << c.z << ", the reference";
    }
}

TEST_F(Shading, ClampsToTheFullMonoRampAndKeepsTheMarkerColour) {
    StoreUnitFace(false);
    CreateLightMarker();
    ShadeOffset = 100;
    ShadeFacesWithTop(0, 0, 1, MonoTop);  // 355 is clamped to 255
    EXPECT_EQ(255, FaceTable[0].colour);
    // The light is now at right angles to the face, so its term is 0 and the offset of 100 is the
    // whole shade.
    ShadeFacesWithTop(1, 0, 0, MonoTop);
    EXPECT_EQ(100, FaceTable[0].colour);
    // The offset does not touch the marker: its colour is set apart from the shading formula, so
    // it may also lie above the top shade.
    EXPECT_EQ(255, FaceTable[LightMarkerFace - 1].colour);
    EXPECT_FLOAT_EQ(50.0f, VertexTable[LightMarkerVertexA - 1].x);
}

TEST_F(Shading, ReversedWindingFacesAwayFromTheLight) {
    // The reversed corner order turns the normal round. Light from (0, 0, 1) then gives -127,
    // which is raised to the floor of 1, and light from (0, 0, -1) gives the full 127.
    StoreUnitFace(true);
    ShadeStereoTop(0, 0, 1);
    EXPECT_EQ(1, FaceTable[0].colour);
    ShadeStereoTop(0, 0, -1);
    EXPECT_EQ(127, FaceTable[0].colour);
}

TEST_F(Shading, DivisorAndOffsetEnterTheFormula) {
    // Each row changes the divisor or the offset, not both. Fractions are cut off, not rounded, so
    // 63.5 becomes 63, and the result is held between 1 and the top shade: 127 / 0.5 = 254 ends at
    // 127.
    struct Case {
        float divisor;
        uint8_t offset;
        float lx, ly, lz;
        uint8_t want;
    } cases[] = {
        {2, 0, 0, 0, 1, 63},     // 127 / 2 = 63.5
        {1, 10, 1, 0, 0, 10},    // at right angles: 0 + 10
        {1, 10, 0, 0, 1, 127},   // 137 is clamped to the top shade
        {1, 200, 0, 0, -1, 73},  // -127 + 200
        {0.5f, 0, 0, 0, 1, 127},
        {0, 0, 0, 0, 1, 127},    // infinity is clamped
        {0, 0, 1, 0, 0, 1},      // 0 / 0: not a number, floor of 1
    };
    for (const Case& c : cases) {
        StoreUnitFace(false);
        ShadeDivisor = c.divisor;
        ShadeOffset = c.offset;
        ShadeStereoTop(c.lx, c.ly, c.lz);
        EXPECT_EQ(c.want, FaceTable[0].colour) << c.divisor << " " << int(c.offset);
    }
}

// A shade that is not a number fails every ordered comparison, and converting it to an integer is
// undefined in C++. The clamp therefore has to catch it and give 1 before the conversion to a
// byte.
TEST_F(Shading, DegenerateAndInfiniteFacesGetTheFloor) {
    VertexCount = 6;
    const float inf = std::numeric_limits<float>::infinity();
    VertexTable[0] = Vertex{1, 2, 3};
    VertexTable[1] = Vertex{1, 2, 3};
    VertexTable[2] = Vertex{4, 5, 6};
    VertexTable[3] = Vertex{inf, 0, 0};
    VertexTable[4] = Vertex{0, 1, 0};
    VertexTable[5] = Vertex{0, 0, std::nanf("")};
    FaceCount = 3;
    FaceTable[0] = Face{1, 2, 3, 0};  // two equal corners: zero normal
    FaceTable[1] = Face{4, 5, 1, 0};  // an infinite corner: the shade is not a number
    FaceTable[2] = Face{1, 3, 6, 0};  // a corner that is not a number
    // Light from both sides must give the same floor, because none of these faces has a usable
    // normal that could point towards either one.
    for (float lz : {1.0f, -1.0f}) {
        ShadeStereoTop(0.3f, 0.2f, lz);
        for (int f = 0; f < 3; ++f) EXPECT_EQ(1, FaceTable[f].colour) << f;
    }
}

TEST_F(Shading, ShadesOfTheBoxSceneStayInTheRamp) {
    BuildBoxSceneForTest(StereoTop);
    // Five boxes of twelve triangles each and the marker's single face: 5 * 12 + 1 = 61.
    ASSERT_EQ(61, FaceCount);
    // The last light sits at the origin and has no direction, yet the shades must still stay in
    // the ramp.
    const float lights[][3] = {{40, 40, 40}, {0, 0, 1}, {-3, 0.5f, 0}, {0, 0, 0}};
    for (const auto& light : lights) {
        ShadeStereoTop(light[0], light[1], light[2]);
        for (int f = 1; f <= FaceCount; ++f) {
            const uint8_t s = FaceTable[f - 1].colour;
            if (f == LightMarkerFace)
                EXPECT_EQ(255, s);
            else
                EXPECT_TRUE(s >= 1 && s <= 127) << f << ": " << int(s);
        }
    }
    // Under (0, 0, 1) the cube's top faces it head-on and its bottom faces away.
    ShadeStereoTop(0, 0, 1);
    int top = 0, bottom = 0;
    // The loop stops one short of FaceCount to leave out the marker, which is the last face. The
    // 60 box faces split into 10 at 127 and 50 at 1; the sides would get 0 and are raised to the
    // floor.
    for (int f = 1; f < FaceCount; ++f) {
        top += FaceTable[f - 1].colour == 127;
        bottom += FaceTable[f - 1].colour == 1;
    }
    EXPECT_EQ(10, top);  // the tops of five boxes, two triangles each
    EXPECT_EQ(50, bottom);  // their bottoms and every side
}

TEST_F(Shading, MarkerFollowsTheLight) {
    StoreUnitFace(false);
    CreateLightMarker();
    ASSERT_EQ(4, LightMarkerVertexA);
    ASSERT_EQ(5, LightMarkerVertexB);
    ASSERT_EQ(2, LightMarkerFace);
    // The first vertex lies 50 along the light's direction and the second 25. For (40, 40, 40)
    // each component of the direction is 1 / sqrt(3) = 0.57735, giving 28.8675 and 14.4338. A
    // component of zero becomes 0.0001 in both vertices, not half of that in the second.
    struct Case {
        float lx, ly, lz;
        Vertex a, b;
    } cases[] = {
        {40, 40, 40, {28.867514f, 28.867514f, 28.867514f}, {14.433757f, 14.433757f, 14.433757f}},
        {0, 0, 1, {0.0001f, 0.0001f, 50}, {0.0001f, 0.0001f, 25}},
        {0, 0, 0, {0.0001f, 0.0001f, 0.0001f}, {0.0001f, 0.0001f, 0.0001f}},
        {0, -2, 0, {0.0001f, -50, 0.0001f}, {0.0001f, -25, 0.0001f}},
    };
    for (const Case& c : cases) {
        // A wrong colour is planted first, so finding 255 afterwards proves that this call wrote
        // it.
        FaceTable[1].colour = 9;
        ShadeStereoTop(c.lx, c.ly, c.lz);
        const Vertex& a = VertexTable[LightMarkerVertexA - 1];
        const Vertex& b = VertexTable[LightMarkerVertexB - 1];
        EXPECT_FLOAT_EQ(c.a.x, a.x);
        EXPECT_FLOAT_EQ(c.a.y, a.y);
        EXPECT_FLOAT_EQ(c.a.z, a.z);
        EXPECT_FLOAT_EQ(c.b.x, b.x);
        EXPECT_FLOAT_EQ(c.b.y, b.y);
        EXPECT_FLOAT_EQ(c.b.z, b.z);
        EXPECT_EQ(255, FaceTable[LightMarkerFace - 1].colour);
    }
    // The marker's length and colour are read at every call.
    LightMarkerLength = 10;
    LightMarkerColour = 77;
    ShadeStereoTop(0, 0, 1);
    EXPECT_EQ(10.0f, VertexTable[LightMarkerVertexA - 1].z);
    // The second vertex follows the new length too, at half of it.
    EXPECT_EQ(5.0f, VertexTable[LightMarkerVertexB - 1].z);
    EXPECT_EQ(77, FaceTable[LightMarkerFace - 1].colour);
}

TEST_F(Shading, MarkerIsADegenerateFaceFromBToA) {
    AddVertex(1, 2, 3);
    BeginObject();  // the marker is added with absolute numbers whatever came before
    EndObjects();
    CreateLightMarker();
    EXPECT_EQ(3, VertexCount);
    EXPECT_EQ(1, FaceCount);
    const Face& face = FaceTable[0];
    EXPECT_EQ(2, face.a);
    EXPECT_EQ(3, face.b);
    // The third corner repeats the second, which is what leaves the triangle without area. Vertex
    // 1 is the one added above, so the marker's own are 2 and 3.
    EXPECT_EQ(3, face.c);
    EXPECT_EQ(255, face.colour);
    for (int v : {1, 2}) {
        EXPECT_EQ(0.0001f, VertexTable[v].x);
        EXPECT_EQ(0.0001f, VertexTable[v].y);
        EXPECT_EQ(0.0001f, VertexTable[v].z);
    }
    // Its own shade is whatever step 3 gives a zero-area face, then replaced by the marker colour.
    ShadeStereoTop(1, 1, 1);
    EXPECT_EQ(255, FaceTable[0].colour);
}

TEST_F(Shading, NoMarkerWhenTheStoreHasNoRoom) {
    // The marker needs two vertices and one face, and the store holds 3200 of each. 3198 + 2 just
    // fits and 3199 + 2 does not; 3199 + 1 faces fit and 3200 + 1 do not. When either is short
    // nothing is added, so both counts stay as they were.
    struct Case {
        int vertices, faces;
        bool fits;
    } cases[] = {{3198, 0, true}, {3199, 0, false}, {3200, 0, false}, {0, 3199, true}, {0, 3200, false}};
    for (const Case& c : cases) {
        // The fixture resets once per test, not per row, so each row has to clear the store and
        // the marker numbers itself.
        ResetEngineForTest();
        for (int i = 0; i < c.vertices; ++i) AddVertex(1, 1, 1);
        for (int i = 0; i < c.faces; ++i) AddFace(1, 1, 1, 0);
        VertexCount = static_cast<int16_t>(c.vertices);
        CreateLightMarker();
        EXPECT_EQ(c.fits, LightMarkerVertexA != -1) << c.vertices << " " << c.faces;
        EXPECT_EQ(c.fits ? c.vertices + 2 : c.vertices, VertexCount);
        EXPECT_EQ(c.fits ? c.faces + 1 : c.faces, FaceCount);
        if (!c.fits) {
            EXPECT_EQ(-1, LightMarkerFace);
        }
    }
}

TEST_F(Shading, WithoutAMarkerOnlyColourBytesChange) {
    StoreUnitFace(false);
    // The two extra vertices take numbers 4 and 5, the places a marker would have after the unit
    // face, so a stray marker update would show there.
    VertexCount = 5;
    VertexTable[3] = Vertex{7, 8, 9};
    VertexTable[4] = Vertex{0, 0, 0};
    std::vector<Vertex> before(VertexTable, VertexTable + 5);
    ShadeStereoTop(0, 0, 1);
    EXPECT_EQ(127, FaceTable[0].colour);
    // Comparing bytes also catches a change from 0 to -0, which == would accept.
    EXPECT_EQ(0, std::memcmp(before.data(), VertexTable, sizeof(Vertex) * 5));
}

TEST_F(Shading, NothingToShade) {
    VertexTable[0] = Vertex{1, 2, 3};
    FaceTable[0] = Face{1, 1, 1, 42};
    // Both counts are still 0 after the reset, so the slots filled above lie outside the store and
    // must be left alone.
    ShadeStereoTop(1, 2, 3);
    EXPECT_EQ(42, FaceTable[0].colour);
    EXPECT_EQ(1.0f, VertexTable[0].x);
}

TEST(ShadingGuards, SquareRootAndNonZero) {
    EXPECT_EQ(0.00001f, GuardedSqrt(0.0f));
    EXPECT_EQ(0.00001f, GuardedSqrt(-0.0f));
    EXPECT_EQ(std::sqrt(2.0f), GuardedSqrt(2.0f));
    EXPECT_EQ(3.0f, GuardedSqrt(9.0f));
    EXPECT_TRUE(std::isinf(GuardedSqrt(std::numeric_limits<float>::infinity())));
    EXPECT_EQ(0.0001f, NonZero(0.0f));
    EXPECT_EQ(0.0001f, NonZero(-0.0f));
    EXPECT_EQ(-3.5f, NonZero(-3.5f));
    // Only an exact zero is replaced. This value is below the smallest normal float but not zero,
    // so it must come back unchanged.
    EXPECT_EQ(1e-40f, NonZero(1e-40f));
}

TEST_F(Shading, AgreesWithTheFormulasAsWrittenOnRandomFacesWithEitherTopShade) {
    for (const int top : {StereoTop, MonoTop}) {
        // The first round leaves its faces and marker behind, and the fixture's reset runs only
        // once, so each top shade starts with its own.
        ResetEngineForTest();
        std::mt19937 random(top);
        std::uniform_real_distribution<float> coordinate(-30, 30), light(-60, 60);
        VertexCount = 300;
        for (int v = 0; v < 300; ++v) VertexTable[v] = Vertex{coordinate(random), coordinate(random), coordinate(random)};
        // Enough faces and lights that some shades fall within a rounding step of a whole byte, where a
        // value kept unrounded (or rounded twice) would truncate to the neighbouring byte.
        FaceCount = 3000;
        // Corners run from 1 to 300 and may repeat within a face, so faces without area can be
        // compared too.
        for (int f = 0; f < 3000; ++f)
            FaceTable[f] = Face{static_cast<uint16_t>(1 + random() % 300), static_cast<uint16_t>(1 + random() % 300),
                                static_cast<uint16_t>(1 + random() % 300), 0};
        CreateLightMarker();
        for (int run = 0; run < 600; ++run) {
            const float lx = light(random), ly = light(random), lz = light(random);
            ShadeFacesWithTop(lx, ly, lz, top);
            const std::vector<Face> got(FaceTable, FaceTable + FaceCount);
            const std::vector<Vertex> marker = {VertexTable[LightMarkerVertexA - 1],
                                                VertexTable[LightMarkerVertexB - 1]};
            ReferenceShade(lx, ly, lz, top);
            // FaceCount now includes the marker, so its colour is compared as well. The assertion
            // ends the test at the first difference instead of reporting thousands.
            for (int f = 0; f < FaceCount; ++f)
                ASSERT_EQ(FaceTable[f].colour, got[f].colour) << "top " << top << ", run " << run << " face " << f;
            EXPECT_EQ(VertexTable[LightMarkerVertexA - 1].x, marker[0].x);
            EXPECT_EQ(VertexTable[LightMarkerVertexB - 1].z, marker[1].z);
        }
    }
}

}  // namespace
