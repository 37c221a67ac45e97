// Checks that the reader, which skips the work of lines that can change nothing, gives exactly the
// store and the console output of the plain reading in which every line is folded and split whole.
#include "meshio/ascii/ascii_mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "mesh/store.h"
#include "meshio/ascii/decimal.h"
#include "meshio/ascii/progress.h"
#include "meshio/ascii/text.h"
#include "machine/console.h"
#include "tests/support/mesh_file_support.h"

namespace {

// The lines of bytes as the reader splits them (CR, CR LF, LF; Ctrl-Z; 255 characters kept).
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::string data = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    size_t i = 0;
    // The body runs at least once, so an empty file gives one empty line, while a line end at the
    // very end of the data adds no further line.
    do {
        std::string line;
        while (i < data.size() && data[i] != '\r' && data[i] != '\n') line += data[i++];
        if (i < data.size()) {
            if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
            ++i;
        }
        // The cut comes after the whole line was consumed: characters past 255 are lost, not
        // carried into the next line.
        lines.push_back(line.substr(0, 255));
    } while (i < data.size());
    return lines;
}

// Takes one or two words off the front of words, so successive calls move along the line. "X:1.5"
// holds its number; "X:" alone, or any word without ':' in second place, is skipped and the next
// word is the number. Text that is no number, or a product too large for a float, gives 0.
float Coordinate(std::string& words, float scale) {
    std::string w = NextWord(words);
    w = (w.size() > 2 && w[1] == ':') ? w.substr(2) : NextWord(words);
    float v = 0.0f;
    if (!DecimalToSingle(w, v)) v = 0.0f;
    const long double p = static_cast<long double>(v) * scale;
    return FitsSingle(p) ? static_cast<float>(p) : 0.0f;
}

// The plain reading, line for line as the algorithm is written, with no shortcut.
void PlainLoad(const std::string& bytes, float scale, uint8_t colour) {
    ConsoleWriteLine("Loading : X");
    ConsoleWriteLine(std::string(10, '\xCD'));
    BeginObject();
    const float factor = PercentFactor(static_cast<uint32_t>(bytes.size()));
    int32_t count = 0;
    for (const std::string& raw : SplitLines(bytes)) {
        const std::string line = UpperFold(raw);
        std::string words = line;
        // Counts the kept characters without line ends, so the percentage need not reach 0 at the
        // end of the file.
        count += static_cast<int32_t>(line.size());
        const std::string first = NextWord(words);
        if (first == "NAMED") {
            BeginObject();
            ConsoleGotoXY(1, ConsoleRow());
            const size_t colon = line.find(':');
            ConsoleWrite(FirstWord(line.substr(colon == std::string::npos ? 0 : colon + 1, 25)));
            ConsoleWrite(" (");
            ConsoleWriteInt(ObjectBase);
            ConsoleWriteLine(")");
        }
        // The test itself takes the word after the keyword (the "0:" of "VERTEX 0:"), which leaves
        // words at the first coordinate. It runs only when the keyword matches.
        if (first == "VERTEX" && NextWord(words).substr(0, 4) != "LIST") {
            // Declared one after another because each call takes words off the line: as arguments
            // of AddVertex their order would be unspecified.
            const float x = Coordinate(words, scale), y = Coordinate(words, scale), z = Coordinate(words, scale);
            AddVertex(x, y, z);
        }
        if (first == "FACE" && NextWord(words).substr(0, 4) != "LIST") {
            int corner[3];
            // Drops the two characters of the label and counts from 1. The narrowing to 16 bits
            // matters: 32767 + 1 becomes -32768, which the range check then refuses.
            for (int& c : corner) c = static_cast<int16_t>(ParseInt(NextWord(words).erase(0, 2)) + 1);
            bool inside = true;
            // Corners must name vertices the current object has so far, so a face ahead of its
            // vertices is dropped.
            for (int c : corner) inside = inside && c >= 1 && c <= VertexCount - ObjectBase;
            if (inside) AddFace(corner[0], corner[1], corner[2], colour);
        }
        // Also true while count is 0, and again after each empty line that follows a multiple of
        // ten.
        if (count % 10 == 0) {
            ConsoleGotoXY(1, ConsoleRow());
            ConsoleWriteReal(PercentLeft(count, factor), 4, 1);
            ConsoleWrite(" %");
        }
    }
    EndObjects();
    ConsoleGotoXY(1, ConsoleRow());
    ConsoleWriteLine("Ready.");
}

// Holds copies, since both readings fill the same global tables one after the other.
struct Snapshot {
    std::vector<Vertex> vertices;
    std::vector<Face> faces;
    std::string body;
};

Snapshot Take(const std::string& body) {
    Snapshot s;
    s.vertices.assign(VertexTable, VertexTable + VertexCount);
    s.faces.assign(FaceTable, FaceTable + FaceCount);
    s.body = body;
    return s;
}

// A file in the format whose tables fill up part way (object lines only in its first eighth), with every kind of line that the quick
// classification of first words has to get right.
std::string MixedFile(std::mt19937& random, int lines) {
    // The literal is split after \x82 because the D that follows would otherwise be read as a
    // further hex digit.
    const std::vector<std::string> names = {"Named object: \"OBJ\"", "NAMED", "  NAMED  : PADDED",
                                            "NAM\x82" "D : E", "NAMED " + std::string(40, 'n')};
    // Beside good lines there are near misses (VERTEXES, FACES, a tab inside the first word),
    // corners out of range, and lines beyond 255 characters.
    const std::vector<std::string> forms = {
        "named:x", "N\x80MED : C", "Vertex 0:  X:1.5     Y:-2.25     Z:0.125", "vertex 1:  x: 3  y: 1e2  z: 0", "  VERTEX 2: X:1 Y:2 Z:3",
        "VERTEX", "VERTEX LIST:", "Vertex list:", "VERTEXES 0: X:1 Y:1 Z:1", "Vertex\t0: X:1 Y:1 Z:1",
        "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1", "face 1:  A:2 B:0 C:1", " FACE 2: A:$1 B:0 C:-1", "Face list:",
        "FACES 0: A:0 B:0 C:0", "F\x85" "CE 0: A:0 B:0 C:0", "Material:\"RED\"", "Smoothing:  1", "",
        " ", "V", "                                     Page 3", std::string(300, 'F') + " 0: A:0 B:0 C:0",
        "FACE 3: A:1 B:1 C:1 " + std::string(300, 'x')};
    const char* ends[] = {"\r\n", "\r\n", "\r\n", "\r", "\n"};
    std::uniform_int_distribution<size_t> form(0, forms.size() - 1), name(0, names.size() - 1), end(0, 4);
    std::string bytes;
    // About one line in 300 of the first eighth is an object line, some 25 in 60000 lines. An
    // object begun once the vertex table is full could gain no vertices, so its faces would all be
    // dropped and the face table might never fill.
    for (int i = 0; i < lines; ++i)
        bytes += (random() % 300 == 0 && i < lines / 8 ? names[name(random)] : forms[form(random)]) + ends[end(random)];
    return bytes;
}

// Runs both readings on the same bytes from the same starting store. The fixed seed repeats the
// same files from run to run.
TEST(AsciiMeshFastPath, SameStoreAndOutputAsThePlainReading) {
    std::mt19937 random(99);
    for (int round = 0; round < 12; ++round) {
        const std::string bytes = MixedFile(random, round < 6 ? 2000 : 60000);  // the larger ones fill both tables
        const float scale = round % 2 == 0 ? 0.1f : 1.0f;
        const uint8_t colour = static_cast<uint8_t>(round * 17);

        ResetEngineForTest();
        // Vertices from before the call make the object base differ from 0 in all rounds but the
        // first; the second run must add the same number.
        for (int i = 0; i < round * 100; ++i) AddVertex(1, 2, 3);  // something already in the store
        testing::internal::CaptureStdout();
        PlainLoad(bytes, scale, colour);
        const Snapshot expected = Take(testing::internal::GetCapturedStdout());

        ResetEngineForTest();
        for (int i = 0; i < round * 100; ++i) AddVertex(1, 2, 3);
        const LoadOutput out = LoadBytesForTest(bytes, scale, colour);
        // The body from the helper starts after the rule, so the rule is put back in front to
        // match the plain output.
        const Snapshot actual = Take(RuleLine() + out.body);

        // The sizes are asserted first, as memcmp below reads the actual length from both tables.
        ASSERT_EQ(actual.vertices.size(), expected.vertices.size()) << round;
        ASSERT_EQ(actual.faces.size(), expected.faces.size()) << round;
        // Comparing bytes is stricter than comparing floats: it tells -0 from 0.
        EXPECT_EQ(std::memcmp(actual.vertices.data(), expected.vertices.data(),
                              actual.vertices.size() * sizeof(Vertex)), 0) << round;
        EXPECT_EQ(std::memcmp(actual.faces.data(), expected.faces.data(), actual.faces.size() * sizeof(Face)), 0)
            << round;
        const std::string expectedBody = expected.body.substr(expected.body.find(RuleLine()));
        EXPECT_EQ(actual.body, expectedBody) << round;
        // Proves that the larger files really reached full tables, so the rounds cover that case.
        if (round >= 6) {
            EXPECT_EQ(VertexCount, MaxItems);
            EXPECT_EQ(FaceCount, MaxItems);
        }
        EXPECT_EQ(ObjectBase, 0);
    }
}

}  // namespace
