// Our 8 x 8 console font: the drawings of font8x8_art.h turned into bit rows at compile time.
#include "machine/font8x8.h"

#include <cstddef>

#include "machine/font8x8_art.h"

namespace {

constexpr int CodeCount = 256;
constexpr int GlyphRows = 8;
constexpr int GlyphWidth = 8;  // pixels per drawn glyph row
constexpr int GlyphPitch = 9;  // characters per glyph in a sheet row: eight pixels and a space

struct GlyphTable {
    uint8_t rows[CodeCount][GlyphRows];
};

constexpr std::size_t Length(const char* s) {
    std::size_t n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

// One drawn row of eight pixels as bits, leftmost pixel in bit 7. A malformed drawing throws,
// which stops the compile because the table is built in a constant expression.
constexpr uint8_t RowBits(const char* pixels) {
    uint8_t bits = 0;
    for (int x = 0; x < GlyphWidth; ++x) {
        if (pixels[x] == 'X') {
            bits = static_cast<uint8_t>(bits | (0x80u >> x));
        } else if (pixels[x] != '.') {
            throw "font drawing: a pixel is neither '.' nor 'X'";
        }
    }
    return bits;
}

constexpr GlyphTable BuildTable() {
    GlyphTable table{};
    bool drawn[CodeCount] = {};
    for (int code = 0; code < CodeCount; ++code) {
        for (int r = 0; r < GlyphRows; ++r) {
            table.rows[code][r] = code == 0 ? 0 : RowBits(font8x8_art::FallbackGlyph[r]);
        }
    }
    for (const font8x8_art::Sheet& sheet : font8x8_art::Sheets) {
        const std::size_t width = Length(sheet.rows[0]);
        if ((width + 1) % GlyphPitch != 0) throw "font drawing: a sheet row has a partial glyph";
        const int count = static_cast<int>((width + 1) / GlyphPitch);
        if (sheet.first + count > CodeCount) throw "font drawing: a sheet runs past code 255";
        for (int r = 0; r < GlyphRows; ++r) {
            const char* row = sheet.rows[r];
            if (Length(row) != width) throw "font drawing: the rows of a sheet differ in length";
            for (int g = 0; g < count; ++g) {
                if (g + 1 < count && row[g * GlyphPitch + GlyphWidth] != ' ') {
                    throw "font drawing: glyphs of a sheet must be separated by one space";
                }
                table.rows[sheet.first + g][r] = RowBits(row + g * GlyphPitch);
            }
        }
        for (int g = 0; g < count; ++g) {
            if (drawn[sheet.first + g]) throw "font drawing: a code is drawn twice";
            drawn[sheet.first + g] = true;
        }
    }
    return table;
}

constexpr GlyphTable Glyphs = BuildTable();

}  // namespace

const uint8_t* FontGlyph(uint8_t code) { return Glyphs.rows[code]; }
