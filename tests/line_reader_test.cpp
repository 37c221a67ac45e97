// Tests of the line splitting of mesh files: line ends, Ctrl-Z, long lines, block boundaries.
#include "meshio/ascii/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/files.h"
#include "tests/support/test_support.h"

namespace {

// The lines the reader's loop sees in a file holding bytes: read one, then go on while data is left.
std::vector<std::string> LinesOf(const std::string& bytes) {
    const std::string path = WriteFileForTest(TempDirForTest() + "/lines.asc", bytes);
    InputFile* file = OpenInputFile(path);
    EXPECT_NE(file, nullptr);
    std::vector<std::string> lines;
    if (file == nullptr) return lines;
    LineReader reader(file);
    uint8_t line[MaxLineLength];
    do {
        const int length = reader.ReadLine(line);
        EXPECT_LE(length, MaxLineLength);
        lines.emplace_back(reinterpret_cast<const char*>(line), static_cast<size_t>(length));
    } while (!reader.AtEnd());
    CloseInputFile(file);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, LineEnds) {
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {""}},  // an empty file is one empty line
        {"ABC", {"ABC"}},
        {"ABC\r\n", {"ABC"}},
        {"ABC\r\n\r\n", {"ABC", ""}},
        {"\r\n", {""}},
        {"A\rB\rC", {"A", "B", "C"}},         // CR only
        {"A\nB\nC\n", {"A", "B", "C"}},       // LF only
        {"A\r\nB\nC\rD", {"A", "B", "C", "D"}},  // mixed
        {"A\n\rB", {"A", "", "B"}},           // LF then CR: two line ends
        {"A\r\r\nB", {"A", "", "B"}},
        {"\n\n", {"", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.bytes;
}

TEST(LineReader, CtrlZEndsTheData) {
    EXPECT_EQ(LinesOf("A\r\nB\x1A" "C\r\nD"), (Lines{"A", "B"}));
    EXPECT_EQ(LinesOf("A\r\n\x1A\r\nB"), (Lines{"A"}));
    EXPECT_EQ(LinesOf("\x1A" "ABC"), (Lines{""}));
    EXPECT_EQ(LinesOf(std::string(300, 'x') + "\x1A\r\nB"), (Lines{std::string(255, 'x')}));
}

TEST(LineReader, NulAndOtherBytesAreOrdinary) {
    const std::string odd("A\0B\tC\x7F\xFF", 7);
    EXPECT_EQ(LinesOf(odd + "\r\nD"), (Lines{odd, "D"}));
}

TEST(LineReader, KeepsTheFirst255CharactersAndSkipsTheRest) {
    std::string line;
    for (int i = 0; i < 1000; ++i) line += static_cast<char>('A' + i % 26);
    EXPECT_EQ(LinesOf(line + "\r\nNEXT\r\n"), (Lines{line.substr(0, 255), "NEXT"}));
    EXPECT_EQ(LinesOf(std::string(255, 'x') + "\r\n"), (Lines{std::string(255, 'x')}));
    EXPECT_EQ(LinesOf(std::string(256, 'x')), (Lines{std::string(255, 'x')}));
}

TEST(LineReader, LinesAcrossBlockBoundaries) {
    const size_t block = LineReaderBlockSize;
    // A CR as the last byte of a block and its LF as the first of the next: one line end.
    EXPECT_EQ(LinesOf(std::string(block - 1, 'b') + "\r\nC"), (Lines{std::string(255, 'b'), "C"}));
    // A short line split by the boundary.
    const std::string filler(block - 3, 'f');
    const Lines expected{std::string(255, 'f'), "WXYZ", "E"};
    EXPECT_EQ(LinesOf(filler + "\nWXYZ\nE"), expected);
    // A 1 MB line spanning several blocks, then more lines.
    EXPECT_EQ(LinesOf(std::string(1 << 20, 'L') + "\r\nM\r\n"), (Lines{std::string(255, 'L'), "M"}));
    // The file ends exactly at a block boundary.
    EXPECT_EQ(LinesOf(std::string(block - 2, 'e') + "\r\n"), (Lines{std::string(255, 'e')}));
}

}  // namespace
