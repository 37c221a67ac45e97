// Tests of the text helpers: UpperFold, ParseInt, NextWord, FirstWord and FileExists.
#include "meshio/ascii/text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_support.h"

namespace {

// Pins down the text helpers with fixed inputs and results, including bytes above 127, embedded
// null characters and numbers out of range. NextWord edits the line it is given, so its tests
// check both the word returned and what is left; FirstWord must leave its argument as it was. The
// FileExists tests make real files, a pipe and changed permissions in temporary directories, and
// count open descriptors to show that nothing leaks.
TEST(UpperFold, MapsEveryByteAsTheFoldTableSays) {
    // The folded groups, written out by result; every byte not listed stays as it is.
    std::string expected(256, '\0');
    for (int c = 0; c < 256; ++c) expected[c] = static_cast<char>(c);
    for (int c = 'a'; c <= 'z'; ++c) expected[c] = static_cast<char>(c - 'a' + 'A');
    const struct {
        const char* sources;
        char result;
    } groups[] = {{"\xA0\x85\x83\x84", 'A'}, {"\x82\x8A\x88\x89", 'E'}, {"\xA1\x8D\x8C\x8B", 'I'},
                  {"\xA2\x95\x93\x94", 'O'}, {"\xA3\x97\x96\x81", 'U'}, {"\x80\x87", 'C'}};
    // The cast matters where char is signed: the byte 0xA0 would otherwise be a negative index.
    for (const auto& group : groups)
        for (const char* p = group.sources; *p != '\0'; ++p) expected[static_cast<uint8_t>(*p)] = group.result;
    std::string all(256, '\0');
    for (int c = 0; c < 256; ++c) all[c] = static_cast<char>(c);
    const std::string folded = UpperFold(all);
    // Has to stop the test here, since the loop below indexes 256 characters.
    ASSERT_EQ(folded.size(), 256u);
    for (int c = 0; c < 256; ++c) EXPECT_EQ(static_cast<uint8_t>(folded[c]), static_cast<uint8_t>(expected[c])) << c;
}

TEST(UpperFold, Examples) {
    EXPECT_EQ(UpperFold("\x82lan vital \x87"), "ELAN VITAL C");  // 'élan vital ç'
    EXPECT_EQ(UpperFold("\x8E\x99\xA4\x90\x9A\x86\x98"), "\x8E\x99\xA4\x90\x9A\x86\x98");  // unchanged
    EXPECT_EQ(UpperFold(""), "");
    // The length is given because a plain literal would end at the null and leave just "a".
    const std::string nul("a\0b", 3);
    EXPECT_EQ(UpperFold(nul), std::string("A\0B", 3));
    EXPECT_EQ(UpperFold(std::string(255, 'q')), std::string(255, 'Q'));
}

TEST(ParseInt, Cases) {
    // Results keep the low 16 bits as a signed number: 70000 - 65536 = 4464, and 40000 - 65536 =
    // -25536. Decimals past 32 bits are refused, not wrapped: -2147483649 would wrap to -1 but
    // gives 0. Hexadecimal does wrap, so $123456789 gives 0x6789. Leading blanks are accepted; a
    // trailing blank, a tab or a second sign makes the whole text 0.
    const struct {
        const char* text;
        int16_t value;
    } cases[] = {
        {" 7", 7},         {"7 ", 0},          {"", 0},           {"   ", 0},        {"-1", -1},
        {"+5", 5},         {"-0", 0},          {"00012", 12},     {"$1F", 31},      {"$1f", 31},
        {"-$1", -1},       {"$FFFF", -1},      {"$10000", 0},     {"$123456789", 0x6789},
        {"70000", 4464},   {"65537", 1},       {"40000", -25536}, {"32767", 32767}, {"32768", -32768},
        {"2147483647", -1}, {"2147483648", 0}, {"-2147483648", 0}, {"-2147483647", 1},
        {"-2147483649", 0}, {"99999999999999999999", 0},
        {"-", 0},          {"+", 0},           {"$", 0},          {"-$", 0},        {"--1", 0},
        {"- 1", 0},        {"$-1", 0},         {"1 2", 0},        {"0x1F", 0},      {"$1G", 0},
        {"\t7", 0},        {"1.0", 0},         {"A:0", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << "'" << c.text << "'";
    // A null behind the digit is a stray character like any other, so the result is 0, not 1.
    EXPECT_EQ(ParseInt(std::string("1\0", 2)), 0);
}

TEST(NextWord, TakesWordsOffTheFront) {
    // Blanks before a word go with it, while those behind it stay for the next call. A line of one
    // character gives no word and is left in place, whereas a line of blanks is emptied.
    const struct {
        const char* before;
        const char* word;
        const char* after;
    } cases[] = {
        {"VERTEX 0:  X: 1.5", "VERTEX", " 0:  X: 1.5"},
        {" 0:  X: 1.5", "0:", "  X: 1.5"},
        {" 1.5", "1.5", ""},
        {"A", "", "A"},
        {"   ", "", ""},
        {"", "", ""},
        {"AB", "AB", ""},
        {" A", "A", ""},
        {"A\tB C", "A\tB", " C"},  // tabs are ordinary characters of a word
    };
    for (const auto& c : cases) {
        std::string line = c.before;
        EXPECT_EQ(NextWord(line), c.word) << "'" << c.before << "'";
        EXPECT_EQ(line, c.after) << "'" << c.before << "'";
    }
}

TEST(NextWord, RepeatedCallsEmptyTheLine) {
    // The line shrinks to " B  C", then "  C", then nothing; further calls on the empty line keep
    // giving an empty word.
    std::string line = "  A B  C";
    EXPECT_EQ(NextWord(line), "A");
    EXPECT_EQ(NextWord(line), "B");
    EXPECT_EQ(NextWord(line), "C");
    EXPECT_EQ(line, "");
    EXPECT_EQ(NextWord(line), "");
    EXPECT_EQ(NextWord(line), "");
}

TEST(NextWord, LastOneCharacterWordAfterASingleBlankIsKept) {
    // ' 3' still holds two characters, so its word is taken; a bare '3' would give none.
    std::string line = "Z: 3";
    EXPECT_EQ(NextWord(line), "Z:");
    EXPECT_EQ(NextWord(line), "3");
    EXPECT_EQ(line, "");
}

TEST(FirstWord, LeavesItsArgumentAlone) {
    const std::string s = "  CUBE  (x)";
    EXPECT_EQ(FirstWord(s), "CUBE");
    EXPECT_EQ(s, "  CUBE  (x)");
    // The same rule as for NextWord: a single character is no word.
    EXPECT_EQ(FirstWord("X"), "");
    EXPECT_EQ(FirstWord(""), "");
    EXPECT_EQ(FirstWord("    "), "");
    EXPECT_EQ(FirstWord(" \"OBJECT02\""), "\"OBJECT02\"");
}

TEST(FileExists, OnlyARegularReadableFileCounts) {
    namespace fs = std::filesystem;
    const std::string dir = TempDirForTest();
    const std::string plain = WriteFileForTest(dir + "/mesh.asc", "x");
    EXPECT_TRUE(FileExists(plain));
    EXPECT_FALSE(FileExists(dir + "/none.asc"));
    EXPECT_FALSE(FileExists(dir + "/mesh.asc "));  // the name is used unchanged
    EXPECT_FALSE(FileExists(dir));                 // a directory
    EXPECT_FALSE(FileExists("/dev/null"));         // a device
    const std::string fifo = dir + "/pipe.asc";
    // Opening a pipe for reading normally waits for a writer, and there is none here, so
    // FileExists must not make a blocking open.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(FileExists(fifo));  // and the test does not hang on it
    EXPECT_FALSE(fs::exists(dir + "/none.asc"));  // nothing was created
    // The system call fails with an error here, which has to come back as false and not as an
    // exception.
    EXPECT_FALSE(FileExists(std::string(1000, 'n')));  // a name too long for the system

    // Deliberate: a file the user may not write is found (an installed sample, read-only media).
    const std::string readOnly = WriteFileForTest(dir + "/ro.asc", "x");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(FileExists(readOnly));
}

TEST(FileExists, AFileThatCannotBeReadCountsAsMissing) {
    namespace fs = std::filesystem;
    const std::string locked = WriteFileForTest(TempDirForTest() + "/locked.asc", "x");
    fs::permissions(locked, fs::perms::none);
    // A superuser can read the file in spite of its permissions, so the test first tries to open
    // it and skips itself if that works.
    if (std::ifstream(locked).is_open()) GTEST_SKIP() << "running with rights that read any file";
    EXPECT_FALSE(FileExists(locked));
}

TEST(FileExists, LeavesNoFileOpen) {
    namespace fs = std::filesystem;
    const std::string path = WriteFileForTest(TempDirForTest() + "/open.asc", "x");
    // The iterator's own descriptor is counted too, but equally in both counts, so it cancels out.
    const auto openFiles = [] {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) n += entry.exists() ? 1 : 0;
        return n;
    };
    const size_t before = openFiles();
    // One descriptor left open per call would raise the count by 100, far too much to miss.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(FileExists(path));
    EXPECT_EQ(openFiles(), before);
}

}  // namespace
