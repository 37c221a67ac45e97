// libFuzzer target: any bytes as a mesh file through LoadAsciiMesh, and as lines through the text
// helpers and the coordinate conversion. A small input is read a second time repeated to 64 KB (room
// for more lines than the tables hold), so that what the reader does once its tables are full is
// fuzzed with every input too.
// Any broken invariant aborts, and the sanitizers watch the rest; at the end the run tells how many
// inputs filled each table.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "mesh/store.h"
#include "meshio/ascii/ascii_mesh.h"
#include "meshio/ascii/decimal.h"
#include "meshio/ascii/text.h"
#include "machine/console.h"
#include "frontends/script/headless_session.h"
#include "machine/video.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
}

// The folder of this fuzzing process's input file, made once under TMPDIR.
const std::string& InputFolder() {
    static const std::string folder = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/velaro-fuzz-XXXXXX";
        Check(::mkdtemp(&pattern[0]) != nullptr, "a folder for the input");
        return pattern;
    }();
    return folder;
}

// The name the reader is given: always the same few characters (the process works in its own
// folder), since the name's length decides how often the name's loops run, and with it what the
// fuzzer counts as new: a name holding the process number or the checkout's folder would make the
// runs of a fixed seed differ from one machine or run to the next.
const char* const InputPath = "input.asc";

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    // The store as start-up leaves it, and the console over a headless graphics screen, as in the viewer.
    EngineDefaults();
    velaroINIT();
    StartHeadlessSession(true);
    Check(::chdir(InputFolder().c_str()) == 0, "the input's folder");
    std::atexit([] {
        std::remove(InputPath);
        ::rmdir(InputFolder().c_str());
    });
}

void CheckTextHelpers(const std::string& line) {
    Check(UpperFold(line).size() == line.size(), "UpperFold keeps the length");
    Check(UpperFold(UpperFold(line)) == UpperFold(line), "UpperFold is idempotent");
    std::string rest = line;
    size_t taken = 0;
    for (;;) {
        const std::string first = FirstWord(rest);
        const size_t before = rest.size();
        const std::string word = NextWord(rest);
        Check(word == first, "FirstWord is the word NextWord takes");
        Check(word.find(' ') == std::string::npos, "a word holds no blank");
        Check(rest.size() + word.size() <= before, "NextWord only removes");
        if (word.empty()) break;
        Check(++taken <= line.size(), "NextWord ends");
    }
    ParseInt(line);
    float value = 0.0f;
    if (DecimalToSingle(line, value)) {
        char* end = nullptr;
        const float reference = std::strtof(line.c_str(), &end);
        Check(end == line.c_str() + line.size(), "a number is the whole word");
        Check(value == reference && std::signbit(value) == std::signbit(reference), "correctly rounded");
    }
}

// Inputs read, and those after which a table was full.
struct Tally {
    long long inputs = 0, fullVertices = 0, fullFaces = 0;
    ~Tally() {
        std::fprintf(stderr, "reader_fuzz: %lld files read, %lld filled the vertex table, %lld the face table\n",
                     inputs, fullVertices, fullFaces);
    }
} tally;

constexpr size_t RepeatedLimit = size_t{1} << 16;

void LoadAndCheck(const std::string& bytes) {
    {
        std::ofstream out(InputPath, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Check(static_cast<bool>(out.flush()), "the input file is written");
    }
    ClearMesh();
    // Something in front of the file's vertices, as the reader must leave it.
    AddVertex(1.0f, 2.0f, 3.0f);
    LoadAsciiMesh(InputPath, 0.1f, 0.1f, 0.1f, 0);

    Check(VertexCount >= 1 && VertexCount <= MaxItems && FaceCount >= 0 && FaceCount <= MaxItems, "counts");
    Check(ObjectBase == 0, "ObjectBase is 0 after the call");
    Check(VertexTable[0].x == 1.0f && VertexTable[0].y == 2.0f && VertexTable[0].z == 3.0f, "the first vertex stays");
    for (int i = 0; i < VertexCount; ++i) {
        const Vertex& v = VertexTable[i];
        for (float c : {v.x, v.y, v.z}) Check(std::isfinite(c) && c != 0.0f, "coordinates finite and not 0");
    }
    for (int i = 0; i < FaceCount; ++i) {
        const Face& f = FaceTable[i];
        for (int corner : {f.a, f.b, f.c}) Check(corner >= 2 && corner <= VertexCount, "faces name the file's vertices");
    }
    ++tally.inputs;
    if (VertexCount == MaxItems) ++tally.fullVertices;
    if (FaceCount == MaxItems) ++tally.fullFaces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // Pieces of the input as lines and words for the helpers.
    for (size_t start = 0; start < bytes.size() && start < 4096;) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        CheckTextHelpers(bytes.substr(start, std::min<size_t>(end - start, 300)));
        start = end + 1;
    }

    LoadAndCheck(bytes);
    if (!bytes.empty() && bytes.size() < RepeatedLimit / 8) {
        std::string repeated;
        repeated.reserve(RepeatedLimit + bytes.size());
        while (repeated.size() < RepeatedLimit) repeated += bytes;
        LoadAndCheck(repeated);
    }
    return 0;
}
