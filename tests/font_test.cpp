// Tests of the 8 x 8 console font and of the code page 437 to UTF-8 table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "machine/cp437.h"
#include "machine/font8x8.h"

namespace {

using Rows = std::array<uint8_t, 8>;

// Copies the rows into an array, so that glyphs compare by content and can be kept in a std::set;
// the pointers from FontGlyph would compare by address.
Rows GlyphRows(int code) {
    const uint8_t* g = FontGlyph(static_cast<uint8_t>(code));
    Rows rows{};
    for (int r = 0; r < 8; ++r) rows[r] = g[r];
    return rows;
}

// The high bit of a row is its leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01.
bool Lit(const Rows& rows, int x, int y) { return (rows[y] & (0x80u >> x)) != 0; }

// The lit pixels of one edge of a glyph as a bit set: top/bottom by column, left/right by row.
unsigned Edge(const Rows& rows, char side) {
    // Bit i stands for column or row i counted from the top left, which mirrors the order in a row
    // byte: a top row of 0x10 lights column 3 and gives 1 << 3.
    unsigned bits = 0;
    for (int i = 0; i < 8; ++i) {
        const bool on = side == 'T'   ? Lit(rows, i, 0)
                        : side == 'B' ? Lit(rows, i, 7)
                        : side == 'L' ? Lit(rows, 0, i)
                                      : Lit(rows, 7, i);
        if (on) bits |= 1u << i;
    }
    return bits;
}

TEST(FontGlyph, PrintableAsciiIsLitAndLeavesTheLastColumnAndRowDark) {
    // Starts at 33 because the space, 32, is blank and would fail the check for lit pixels.
    for (int c = 33; c <= 126; ++c) {
        const Rows g = GlyphRows(c);
        bool any = false;
        for (uint8_t row : g) any = any || row != 0;
        EXPECT_TRUE(any) << "code " << c << " has no pixels";
        // Cells lie side by side on the screen without a gap, so the dark last row and column are
        // what keep neighbouring characters apart.
        EXPECT_EQ(g[7], 0) << "code " << c << " uses row 7";
        for (int r = 0; r < 8; ++r) EXPECT_EQ(g[r] & 0x01, 0) << "code " << c << " uses column 7";
    }
}

TEST(FontGlyph, PrintableCharactersLookDifferent) {
    std::set<Rows> seen;
    // insert reports false in second when an equal glyph is already in the set, so the message
    // names the later code of a matching pair.
    for (int c = 32; c <= 126; ++c) EXPECT_TRUE(seen.insert(GlyphRows(c)).second) << "code " << c;
}

TEST(FontGlyph, AccentedLettersDifferFromEachOtherAndFromTheirBaseLetter) {
    // code page 437 80..A5 and the letter each is built on
    const char base[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounN";
    // The loop below indexes base by c - 0x80, so the string must hold exactly 38 letters; sizeof
    // also counts the terminating zero. A mismatch stops the test before a read past the end.
    ASSERT_EQ(sizeof base - 1, 0xA6u - 0x80u);
    std::set<Rows> seen;
    for (int c = 0x80; c <= 0xA5; ++c) {
        const Rows g = GlyphRows(c);
        // Code 0x81, for example, is compared with base[1], the letter u. An accent lost from the
        // drawing would make the two glyphs equal.
        EXPECT_NE(g, GlyphRows(base[c - 0x80])) << "code " << c;
        EXPECT_TRUE(seen.insert(g).second) << "code " << c;
        EXPECT_EQ(g[7], 0) << "code " << c;
    }
    // An undrawn byte shows the fallback; no accented letter may look like it.
    EXPECT_EQ(seen.count(GlyphRows(0x01)), 0u);
}

TEST(FontGlyph, BlankCodesAndEveryOtherCodeIsVisible) {
    for (int c : {0, 32, 255}) EXPECT_EQ(GlyphRows(c), Rows{}) << "code " << c;
    // 255 is left out by the bound and 32 by the skip, as both were just checked to be blank. A
    // byte without a drawing of its own still passes, because its fallback has lit pixels.
    for (int c = 1; c < 255; ++c) {
        if (c == 32) continue;
        EXPECT_NE(GlyphRows(c), Rows{}) << "code " << c << " is invisible";
    }
}

TEST(FontGlyph, DoubleHorizontalRuleJoinsAcrossTheCell) {
    const Rows rule = GlyphRows(0xCD);
    // The two 0xFF rows reach both side edges, so a run of these cells shows two unbroken lines.
    EXPECT_EQ(rule, (Rows{0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}));
}

TEST(FontGlyph, BlocksFillTheirPartOfTheCell) {
    EXPECT_EQ(GlyphRows(0xDB), (Rows{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(GlyphRows(0xDC), (Rows{0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
    // 0xF0 sets the four high bits, which are the left half of the cell; 0x0F below is the right
    // half.
    EXPECT_EQ(GlyphRows(0xDD), (Rows{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}));
    EXPECT_EQ(GlyphRows(0xDE), (Rows{0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}));
    EXPECT_EQ(GlyphRows(0xDF), (Rows{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}));
}

// Every box-drawing piece meets its neighbours: each arm reaches its edge of the cell on the
// line positions (single on column/row 3, double on 2 and 4), and an edge without an arm is dark.
TEST(FontGlyph, BoxDrawingArmsMeetTheirNeighbours) {
    struct Piece {
        int code;
        const char* arms;  // up, down, left, right: '0' none, '1' single, '2' double
    };
    // The table covers 0xB3 to 0xDA without a gap. 0xB5 with "1120" has single arms up and down, a
    // double arm to the left and a dark right edge.
    const Piece pieces[] = {
        {0xB3, "1100"}, {0xB4, "1110"}, {0xB5, "1120"}, {0xB6, "2210"}, {0xB7, "0210"},
        {0xB8, "0120"}, {0xB9, "2220"}, {0xBA, "2200"}, {0xBB, "0220"}, {0xBC, "2020"},
        {0xBD, "2010"}, {0xBE, "1020"}, {0xBF, "0110"}, {0xC0, "1001"}, {0xC1, "1011"},
        {0xC2, "0111"}, {0xC3, "1101"}, {0xC4, "0011"}, {0xC5, "1111"}, {0xC6, "1102"},
        {0xC7, "2201"}, {0xC8, "2002"}, {0xC9, "0202"}, {0xCA, "2022"}, {0xCB, "0222"},
        {0xCC, "2202"}, {0xCD, "0022"}, {0xCE, "2222"}, {0xCF, "1022"}, {0xD0, "2011"},
        {0xD1, "0122"}, {0xD2, "0211"}, {0xD3, "2001"}, {0xD4, "1002"}, {0xD5, "0102"},
        {0xD6, "0201"}, {0xD7, "2211"}, {0xD8, "1122"}, {0xD9, "1010"}, {0xDA, "0101"},
    };
    // Indexed by the arm's digit, in the bit order of Edge. A double arm must give exactly bits 2
    // and 4, so a stray pixel on the edge fails as well as a missing one.
    const unsigned line[3] = {0, 1u << 3, (1u << 2) | (1u << 4)};
    for (const Piece& p : pieces) {
        const Rows g = GlyphRows(p.code);
        EXPECT_EQ(Edge(g, 'T'), line[p.arms[0] - '0']) << "code " << p.code << " top";
        EXPECT_EQ(Edge(g, 'B'), line[p.arms[1] - '0']) << "code " << p.code << " bottom";
        EXPECT_EQ(Edge(g, 'L'), line[p.arms[2] - '0']) << "code " << p.code << " left";
        EXPECT_EQ(Edge(g, 'R'), line[p.arms[3] - '0']) << "code " << p.code << " right";
    }
}

// Decodes one UTF-8 character that must fill the whole string; returns -1 if it is not valid
// (bad lead or continuation byte, overlong form, surrogate, beyond U+10FFFF, or extra bytes).
long DecodeSingle(const std::string& s) {
    if (s.empty()) return -1;
    // char may be signed, and a lead byte such as 0xE2 would then be negative and pass the test
    // for ASCII below.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    std::size_t len;
    long cp;
    // The smallest code point that needs len bytes. C0 AF decodes to 0x2F, which is below 0x80,
    // and is refused as overlong.
    long min;
    if (b(0) < 0x80) {
        len = 1, cp = b(0), min = 0;
    } else if ((b(0) & 0xE0) == 0xC0) {
        len = 2, cp = b(0) & 0x1F, min = 0x80;
    } else if ((b(0) & 0xF0) == 0xE0) {
        len = 3, cp = b(0) & 0x0F, min = 0x800;
    } else if ((b(0) & 0xF8) == 0xF0) {
        len = 4, cp = b(0) & 0x07, min = 0x10000;
    } else {
        // A continuation byte in first place, 0x80 to 0xBF, or a byte from 0xF8 up.
        return -1;
    }
    // Must come before the loop, which reads up to len bytes; it also refuses trailing bytes.
    if (s.size() != len) return -1;
    for (std::size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return -1;
        // Each continuation byte adds six bits: E2 95 90 goes from 0x2 to 0x95 to 0x2550.
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

TEST(Cp437ToUtf8, KnownCharacters) {
    // Code 0 is expected as a space, and the codes below 32 as the pictures the code page gives
    // them, not as control characters.
    const struct {
        int code;
        long codePoint;
    } cases[] = {
        {0, 0x20},      {1, 0x263A},    {13, 0x266A},   {27, 0x2190},   {31, 0x25BC},
        {'A', 'A'},     {' ', ' '},     {'~', '~'},     {127, 0x2302},  {0x80, 0xC7},
        {0x82, 0xE9},   {0x8E, 0xC4},   {0x9E, 0x20A7}, {0xA5, 0xD1},   {0xB0, 0x2591},
        {0xB3, 0x2502}, {0xC9, 0x2554}, {0xCD, 0x2550}, {0xDA, 0x250C}, {0xDB, 0x2588},
        {0xE1, 0xDF},   {0xE6, 0xB5},   {0xF9, 0x2219}, {0xFA, 0xB7},   {0xFE, 0x25A0},
        {0xFF, 0xA0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeSingle(Cp437ToUtf8(static_cast<uint8_t>(c.code))), c.codePoint)
            << "code " << c.code;
    }
    // Compares the raw bytes, so these checks do not depend on DecodeSingle.
    EXPECT_STREQ(Cp437ToUtf8(205), "\xE2\x95\x90");  // ═
    EXPECT_STREQ(Cp437ToUtf8(130), "\xC3\xA9");      // é
    EXPECT_STREQ(Cp437ToUtf8(27), "\xE2\x86\x90");   // ←
    EXPECT_STREQ(Cp437ToUtf8('A'), "A");
}

TEST(Cp437ToUtf8, EveryByteIsOnePrintableCharacterAndNoTwoShare) {
    std::set<std::string> seen;
    for (int c = 0; c < 256; ++c) {
        // The string ends at the first zero byte, so an entry starting with one would come out
        // empty and fail as -1 below.
        const std::string s = Cp437ToUtf8(static_cast<uint8_t>(c));
        for (unsigned char ch : s) {
            // Testing single bytes is enough here, since the bytes of a longer UTF-8 character are
            // all 0x80 or above.
            EXPECT_FALSE(ch < 0x20 || ch == 0x7F) << "code " << c << " writes a control byte";
        }
        const long cp = DecodeSingle(s);
        EXPECT_GE(cp, 0) << "code " << c << " is not one valid UTF-8 character";
        // C1 has to be tested on the code point, because bytes 0x80 to 0x9F also occur inside
        // ordinary characters, such as the 0x95 in E2 95 90.
        EXPECT_FALSE(cp >= 0x80 && cp <= 0x9F) << "code " << c << " is a C1 control";
        // Code 0 shares the space with code 32, so it stays out of the set.
        if (c != 0) {
            EXPECT_TRUE(seen.insert(s).second) << "code " << c << " repeats a character";
        }
    }
}

}  // namespace
