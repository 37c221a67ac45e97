// The fold table behind UpperFold, built from its 48 pairs.
#include "meshio/ascii/fold.h"

namespace {

// The 48 source bytes, in table order, and the byte that replaces each.
constexpr unsigned char Sources[] = {
    'a',  'b',  'c',  'd',  'e',  'f',  'g',  'h',  'i',  'j',  'k',  'l',  'm',  'n',  'o',  'p',
    'q',  'r',  's',  't',  'u',  'v',  'w',  'x',  'y',  'z',  0xA0, 0x85, 0x83, 0x84, 0x82, 0x8A,
    0x88, 0x89, 0xA1, 0x8D, 0x8C, 0x8B, 0xA2, 0x95, 0x93, 0x94, 0xA3, 0x97, 0x96, 0x81, 0x80, 0x87};
constexpr char Replacements[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZAAAAEEEEIIIIOOOOUUUUCC";
static_assert(sizeof Sources == 48 && sizeof Replacements == 48 + 1, "48 pairs");

constexpr std::array<uint8_t, 256> BuildFoldTable() {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c);
    for (int i = 0; i < 48; ++i) table[Sources[i]] = static_cast<uint8_t>(Replacements[i]);
    return table;
}

}  // namespace

constexpr std::array<uint8_t, 256> FoldTable = BuildFoldTable();
