// Tests of LoadAsciiMesh on broken and hostile input: nothing crashes, hangs or reads outside the
// tables, and the reader always reaches "Ready.".
#include "meshio/ascii/ascii_mesh.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "mesh/store.h"
#include "meshio/ascii/text.h"
#include "tests/support/mesh_file_support.h"

namespace {

// Feeds malformed, oversized and random byte strings to the reader and checks the global vertex
// and face tables afterwards. Each test starts from a reset engine, and most pass their bytes
// through LoadChecked, which loads them and asserts what holds for any input before the test looks
// at its own values. Because loads add to the same tables, a test that loads several files resets
// the engine in between, unless the earlier load stored nothing. The death tests call
// LoadAsciiMesh directly, since there the process is expected to exit.
class AsciiMeshBadInput : public testing::Test {
protected:
    void SetUp() override { ResetEngineForTest(); }

    // Loads bytes and checks what must hold for any file.
    static LoadOutput LoadChecked(const std::string& bytes, float scale = 0.1f) {
        LoadOutput out = LoadBytesForTest(bytes, scale);
        EXPECT_TRUE(StoreIsSound());
        EXPECT_EQ(ObjectBase, 0);
        const std::string ready = "\rReady.\n";
        // The size is tested first: with a shorter body the subtraction would wrap round and
        // compare would throw instead of failing the check.
        EXPECT_TRUE(out.body.size() >= ready.size() &&
                    out.body.compare(out.body.size() - ready.size(), ready.size(), ready) == 0)
            << "no Ready. at the end";
        for (int i = 0; i < VertexCount; ++i) {
            const Vertex& v = VertexTable[i];
            // A stored coordinate is never exactly zero: a zero or unreadable one ends up as
            // 0.0001f, as the cases in NumbersThatAreNotSingles show.
            for (float c : {v.x, v.y, v.z}) EXPECT_TRUE(std::isfinite(c) && c != 0.0f) << "vertex " << i + 1;
        }
        return out;
    }
};

// Every line carries the number 0, which does no harm: the reader numbers vertices by their order
// in the file, so three such lines give vertices 0, 1 and 2 to a face.
std::string Vertex3(const std::string& x, const std::string& y, const std::string& z) {
    return "Vertex 0:  X: " + x + "     Y: " + y + "     Z: " + z + "\r\n";
}

TEST_F(AsciiMeshBadInput, RandomBytes) {
    // The fixed seed makes each run produce the same bytes, so a failure can be repeated.
    std::mt19937 random(2024);
    for (int round = 0; round < 4; ++round) {
        ResetEngineForTest();
        std::string bytes(1 << 18, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        LoadChecked(bytes);
    }
}

TEST_F(AsciiMeshBadInput, RandomWordsOfTheFormat) {
    // Fragments of real lines in random order and with random separators hit every path.
    const char* words[] = {"VERTEX", "Vertex", "FACE", "face", "NAMED", "Named object:", "LIST", "X:", "Y:",
                           "Z:", "A:", "B:", "C:", "0", "1", "-1", "2.5", "1E39", "$FFFF", "40000", ":",
                           "\"OBJ\"", " ", "  ", "\r", "\n", "\r\n", "\x1A", std::string("\0", 1).c_str(),
                           "\xFF", "\t"};
    std::mt19937 random(7);
    // The distribution includes both ends, hence the last index and not the count.
    std::uniform_int_distribution<size_t> pick(0, sizeof words / sizeof words[0] - 1);
    for (int round = 0; round < 20; ++round) {
        ResetEngineForTest();
        std::string bytes;
        while (bytes.size() < 20000) {
            const size_t w = pick(random);
            // Entry 28 of words is the NUL. A C string ends at its first NUL, so that byte has to
            // be built with an explicit length; the 28 must be changed when an entry is put in
            // before it.
            bytes += w == 28 ? std::string("\0", 1) : std::string(words[w]);
            if (random() % 3 == 0) bytes += ' ';
        }
        LoadChecked(bytes);
    }
}

TEST_F(AsciiMeshBadInput, NulBytes) {
    // This load stores nothing, so the next one can follow without a reset and still expect
    // exactly one vertex.
    LoadChecked(std::string(5000, '\0'));
    EXPECT_EQ(VertexCount, 0);
    // A NUL is an ordinary character: '1\0' is no number, 'VERTEX\0' no keyword.
    LoadChecked(std::string("VERTEX 0: X: 1\0 Y: 2 Z: 3\r\nVERTEX\0 1: X: 1 Y: 1 Z: 1\r\n", 54), 1.0f);
    ASSERT_EQ(VertexCount, 1);
    EXPECT_EQ(VertexTable[0].x, 0.0001f);
    EXPECT_EQ(VertexTable[0].y, 2.0f);
    EXPECT_EQ(VertexTable[0].z, 3.0f);
}

TEST_F(AsciiMeshBadInput, BlanksOnly) {
    // One line of 10,000 blanks: 255 are counted, no word is found.
    const LoadOutput out = LoadChecked(std::string(10000, ' '));
    EXPECT_EQ(VertexCount, 0);
    // The 255 counted characters are not a multiple of 10, so no percentage is written either.
    EXPECT_EQ(out.body, "\rReady.\n");
}

TEST_F(AsciiMeshBadInput, LineEndsOfEveryKind) {
    // Deliberate: a lone LF ends a line as CR and CR LF do, so files from any system load.
    const std::string lines[] = {"Named object: \"T\"", "Vertex 0:  X: 1  Y: 0  Z: 0", "Vertex 1:  X: 0  Y: 1  Z: 0",
                                 "Vertex 2:  X: 0  Y: 0  Z: 1", "Face 0:  A:0 B:1 C:2"};
    for (const char* end : {"\r", "\n", "\r\n", "mixed"}) {
        ResetEngineForTest();
        std::string bytes;
        int i = 0;
        for (const std::string& line : lines) {
            const char* mixed[] = {"\r", "\n", "\r\n"};
            // In the mixed case the five lines end in CR, LF, CR LF, CR and LF; i moves on only in
            // that case.
            bytes += line + (std::string(end) == "mixed" ? mixed[i++ % 3] : end);
        }
        const LoadOutput out = LoadChecked(bytes);
        EXPECT_EQ(VertexCount, 3) << end;
        // The face needs vertices 0, 1 and 2, so it is stored only if no line was lost or joined
        // to its neighbour.
        EXPECT_EQ(FaceCount, 1) << end;
        EXPECT_NE(out.body.find("\r\"T\" (0)\n"), std::string::npos) << end;
    }
}

TEST_F(AsciiMeshBadInput, OneMegabyteLine) {
    // The vertex after the long line shows that the reader skips the excess up to the real line
    // end and does not take it for further lines.
    std::string bytes = "VERTEX 0: X: 1 Y: 2 Z: 3 " + std::string(1 << 20, 'q') + "\r\n" + Vertex3("4", "5", "6");
    LoadChecked(bytes, 1.0f);
    ASSERT_EQ(VertexCount, 2);
    EXPECT_EQ(VertexTable[0].x, 1.0f);
    EXPECT_EQ(VertexTable[1].z, 6.0f);
    // A line cut at 255 characters loses the coordinates beyond them.
    ResetEngineForTest();
    // The text before the blanks is 19 characters long, so Z: starts at character 260, past the
    // 255 that are kept, and the missing Z reads as zero.
    LoadChecked("VERTEX 0: X: 1 Y: 2" + std::string(240, ' ') + "Z: 3\r\n", 1.0f);
    ASSERT_EQ(VertexCount, 1);
    EXPECT_EQ(VertexTable[0].z, 0.0001f);
}

TEST_F(AsciiMeshBadInput, CtrlZInTheMiddle) {
    // Ctrl-Z ends the input, which leaves "Vert" as a last line without a keyword. The literal is
    // split after \x1A because the following e would otherwise be read as another hexadecimal
    // digit.
    const LoadOutput out = LoadChecked(Vertex3("1", "1", "1") + "Vert\x1A" + "ex 0: X: 1 Y: 1 Z: 1\r\n" +
                                       Vertex3("2", "2", "2") + "Named object: \"LATE\"\r\n");
    EXPECT_EQ(VertexCount, 1);
    EXPECT_EQ(out.body.find("LATE"), std::string::npos);
}

TEST_F(AsciiMeshBadInput, NumbersThatAreNotSingles) {
    // A word that is malformed or out of range counts as zero and is stored as 0.0001f. The number
    // form needs digits on both sides of a point, so "1." and ".5" are malformed too. The range is
    // checked again after scaling: 3e38 x 0.1 fits a single, 3e38 x 10 does not.
    const struct {
        const char* word;
        float scale;
        float stored;
    } cases[] = {
        {"1e39", 0.1f, 0.0001f},  {"-1e39", 0.1f, 0.0001f}, {"1e-50", 0.1f, 0.0001f}, {"NaN", 0.1f, 0.0001f},
        {"inf", 0.1f, 0.0001f},   {"-inf", 0.1f, 0.0001f},  {"-0", 0.1f, 0.0001f},    {"1.", 0.1f, 0.0001f},
        {".5", 0.1f, 0.0001f},    {"+", 0.1f, 0.0001f},     {"1e", 0.1f, 0.0001f},    {"1,5", 0.1f, 0.0001f},
        {"0x1p3", 0.1f, 0.0001f}, {"1e5", 0.1f, 10000.0f},  {"3e38", 0.1f, 3e37f},
        {"3e38", 10.0f, 0.0001f},  // the scaled value is beyond the range: read as malformed
        {"-3.4e38", 1.5f, 0.0001f}, {"1e-40", 1.0f, 1e-40f}, {"1e-45", 0.1f, 0.0001f},  // scaled to zero
    };
    for (const auto& c : cases) {
        ResetEngineForTest();
        LoadChecked(Vertex3(c.word, "1", "1"), c.scale);
        // A bad coordinate does not drop the vertex; dropping it would shift the numbers that
        // later faces refer to.
        ASSERT_EQ(VertexCount, 1) << c.word;
        EXPECT_EQ(VertexTable[0].x, c.stored) << c.word << " x " << c.scale;
    }
}

TEST_F(AsciiMeshBadInput, FaceNumbersOutsideTheObject) {
    // File numbers start at 0, so with three vertices only 0 to 2 are valid. Each case has one bad
    // corner and two good ones, which shows that a single bad corner drops the face.
    const char* corners[] = {"A:-1 B:0 C:1", "A:0 B:3 C:1", "A:40000 B:0 C:1", "A:$FFFF B:0 C:1",
                             "A:-40000 B:0 C:1", "A:$7FFF B:0 C:1", "A:2147483647 B:0 C:1"};
    for (const char* c : corners) {
        ResetEngineForTest();
        LoadChecked("Named object: \"T\"\r\n" + Vertex3("1", "1", "1") + Vertex3("2", "2", "2") +
                    Vertex3("3", "3", "3") + "Face 0:  " + c + "\r\n");
        EXPECT_EQ(FaceCount, 0) << c;
    }
}

TEST_F(AsciiMeshBadInput, SeventyThousandVertexAndFaceLines) {
    std::string bytes = "Named object: \"BIG\"\r\nTri-mesh, Vertices: 70000     Faces: 70000\r\nVertex list:\r\n";
    for (int i = 0; i < 70000; ++i) bytes += "Vertex " + std::to_string(i) + ":  X:1.5     Y:2.5     Z:3.5\r\n";
    bytes += "Face list:\r\n";
    // A and B stay within the 3200 stored vertices for every i, while C equals i. Faces 0 to 3199
    // are therefore valid and fill the face table exactly; all later ones name a vertex that was
    // not stored.
    for (int i = 0; i < 70000; ++i)
        bytes += "Face " + std::to_string(i) + ":    A:" + std::to_string(i % 3199) + " B:" +
                 std::to_string(i % 3199 + 1) + " C:" + std::to_string(i % 70000) + " AB:1 BC:1 CA:1\r\n";
    bytes += "Named object: \"AFTER\"\r\n" + Vertex3("1", "1", "1") + "Face 0:  A:0 B:0 C:0\r\n";
    const LoadOutput out = LoadChecked(bytes);
    EXPECT_EQ(VertexCount, MaxItems);
    EXPECT_EQ(FaceCount, MaxItems);
    EXPECT_EQ(VertexTable[MaxItems - 1].x, 0.15f);
    // Faces naming vertices beyond the 3200 stored were dropped, the others kept in order.
    EXPECT_EQ(int{FaceTable[0].c}, 1);
    EXPECT_EQ(int{FaceTable[1].c}, 2);
    EXPECT_NE(out.body.find("\r\"BIG\" (0)\n"), std::string::npos);
    EXPECT_NE(out.body.find("\r\"AFTER\" (3200)\n"), std::string::npos);
}

TEST_F(AsciiMeshBadInput, FaceTableFullBeforeTheVertexTable) {
    std::string bytes = Vertex3("1", "1", "1");
    // A face may name the same vertex three times, so a single vertex is enough to overfill the
    // face table.
    for (int i = 0; i < 4000; ++i) bytes += "Face 0:  A:0 B:0 C:0\r\n";
    bytes += Vertex3("2", "2", "2");
    LoadChecked(bytes, 1.0f);
    EXPECT_EQ(FaceCount, MaxItems);
    // A full face table must not end the reading: the vertex after the 4000 faces still has room.
    ASSERT_EQ(VertexCount, 2);
    EXPECT_EQ(VertexTable[1].x, 2.0f);
}

TEST_F(AsciiMeshBadInput, ThousandCharacterNames) {
    const std::string name(1000, 'w');
    const LoadOutput out = LoadChecked("Named object: \"" + name + "\"\r\n" + Vertex3("1", "1", "1") + "NAMED " +
                                       name + "\r\n");
    // The title comes from the 25 characters after the colon: a blank, the quote and 23 letters.
    // The closing quote lies beyond them.
    EXPECT_NE(out.body.find("\r\"" + std::string(23, 'W') + " (0)\n"), std::string::npos);
    EXPECT_NE(out.body.find("\rNAMED (1)\n"), std::string::npos);  // no ':': the first word of the line
    EXPECT_EQ(VertexCount, 1);  // the line after the long one is read as usual
}

using AsciiMeshDeathTest = AsciiMeshBadInput;

// GoogleTest runs suites whose names end in DeathTest before the others, which is what the alias
// of the fixture is for.
TEST_F(AsciiMeshDeathTest, FileGoneBetweenTheTestAndTheRead) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        void (*replace)(const std::string& path);
    } cases[] = {
        {"removed", [](const std::string& path) { fs::remove(path); }},
        {"a directory now", [](const std::string& path) { fs::remove(path); fs::create_directory(path); }},
        {"a FIFO now", [](const std::string& path) { fs::remove(path); mkfifo(path.c_str(), 0600); }},
    };
    for (const auto& c : cases) {
        // A fresh directory for each case: a dying child may take the shared temporary root with it.
        const std::string path = WriteFileForTest(TempDirForTest() + "/gone.asc", Vertex3("1", "1", "1"));
        ASSERT_TRUE(FileExists(path));
        c.replace(path);
        // The load runs in a child process, so its exit does not end the test program. Opening a
        // FIFO that has no writer would normally block; here it has to fail like the other two.
        EXPECT_EXIT(LoadAsciiMesh(path, 0.1f, 0.1f, 0.1f, 0), testing::ExitedWithCode(1),
                    "FATAL ERROR:.*VELARO : input/output error in LoadAsciiMesh")
            << c.what;
    }
}

TEST_F(AsciiMeshDeathTest, NameTooLongForTheSystem) {
    // Common file systems allow 255 bytes in a name, so no file with this one can be opened.
    EXPECT_EXIT(LoadAsciiMesh(std::string(1000, 'n'), 0.1f, 0.1f, 0.1f, 0), testing::ExitedWithCode(1),
                "VELARO : input/output error in LoadAsciiMesh");
}

}  // namespace
