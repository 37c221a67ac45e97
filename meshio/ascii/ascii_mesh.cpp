// The reader of 3D Studio ASCII mesh files: vertex, face and object lines, with running progress.
#include "meshio/ascii/ascii_mesh.h"

#include <algorithm>
#include <cstring>

#include "mesh/store.h"
#include "meshio/ascii/decimal.h"
#include "meshio/ascii/fold.h"
#include "meshio/ascii/line_reader.h"
#include "meshio/ascii/load_console.h"
#include "meshio/ascii/progress.h"
#include "meshio/ascii/text.h"
#include "machine/console.h"
#include "system/files.h"
#include "machine/numeric.h"

AsciiMeshDrops LastAsciiMeshDrops;

namespace {

const char* const IoError = "VELARO : input/output error in LoadAsciiMesh";
constexpr int NameLength = 25;  // characters after the first ':' that hold an object's name

enum class LineKind { Other, Named, Vertex, Face };

// What the first word of a line (as NextWord takes it, after folding) makes of the line. Works on
// the raw bytes, so that lines that need nothing more are never copied or folded whole.
LineKind Classify(const uint8_t* line, int length) {
    if (length < 2) return LineKind::Other;  // NextWord gives an empty word
    int i = 0;
    while (i < length && line[i] == ' ') ++i;
    int end = i;
    while (end < length && line[end] != ' ') ++end;
    const int wordLength = end - i;
    if (wordLength < 4 || wordLength > 6) return LineKind::Other;
    char word[6];
    for (int k = 0; k < wordLength; ++k) word[k] = static_cast<char>(FoldChar(line[i + k]));
    if (wordLength == 5 && std::memcmp(word, "NAMED", 5) == 0) return LineKind::Named;
    if (wordLength == 6 && std::memcmp(word, "VERTEX", 6) == 0) return LineKind::Vertex;
    if (wordLength == 4 && std::memcmp(word, "FACE", 4) == 0) return LineKind::Face;
    return LineKind::Other;
}

bool IsListHeader(const std::string& secondWord) { return secondWord.compare(0, 4, "LIST") == 0; }

// IsListHeader of the second word as NextWord takes it, on the raw bytes of a keyword line.
bool SecondWordIsList(const uint8_t* line, int length) {
    int i = 0;
    while (i < length && line[i] == ' ') ++i;
    while (i < length && line[i] != ' ') ++i;
    if (length - i < 2) return false;  // NextWord gives an empty word
    while (i < length && line[i] == ' ') ++i;
    const char* list = "LIST";
    for (int k = 0; k < 4; ++k)
        if (i + k >= length || line[i + k] == ' ' || FoldChar(line[i + k]) != static_cast<uint8_t>(list[k]))
            return false;
    return true;
}

// A vertex or face line that was skipped because its table is full: counted unless it is a header.
void CountDropped(LineKind kind, const uint8_t* line, int length) {
    if (SecondWordIsList(line, length)) return;
    if (kind == LineKind::Vertex) ++LastAsciiMeshDrops.vertices;
    else ++LastAsciiMeshDrops.faces;
}

// One coordinate of a vertex line, scaled. The label is normally its own word ('X:' then '1.5'); a
// word of more than two characters whose second one is ':' is label and number joined ('X:-1.01').
// Compat: files written by the modeller itself join them, and reading those literally would put
// every vertex at the origin.
float NextCoordinate(std::string& words, float scale) {
    std::string word = NextWord(words);
    if (word.size() > 2 && word[1] == ':')
        word.erase(0, 2);
    else
        word = NextWord(words);
    float value = 0.0f;
    if (!DecimalToSingle(word, value)) value = 0.0f;  // not a number: 0
    const long double scaled = static_cast<long double>(value) * scale;
    // Deliberate: a scaled value beyond the range of a single reads as a malformed number, 0.
    if (!FitsSingle(scaled)) return 0.0f;
    return static_cast<float>(scaled);
}

// One vertex number of a face line: the number after the two label characters, plus one, counted
// within the object.
int32_t NextFaceCorner(std::string& words) {
    std::string word = NextWord(words);
    word.erase(0, 2);
    return static_cast<int16_t>(static_cast<uint16_t>(ParseInt(word) + 1));  // 16-bit, as stored
}

void ReadVertexLine(std::string& words, float scaleX, float scaleY, float scaleZ) {
    if (IsListHeader(NextWord(words))) return;
    const float x = NextCoordinate(words, scaleX);
    const float y = NextCoordinate(words, scaleY);
    const float z = NextCoordinate(words, scaleZ);
    AddVertex(x, y, z);
}

void ReadFaceLine(std::string& words, uint8_t colour) {
    if (IsListHeader(NextWord(words))) return;
    const int32_t a = NextFaceCorner(words);
    const int32_t b = NextFaceCorner(words);
    const int32_t c = NextFaceCorner(words);
    // Deliberate: a face that names a vertex outside its object as read so far is dropped, so that
    // no face can lead a later stage to vertex data that does not exist.
    const int32_t objectVertices = VertexCount - ObjectBase;
    for (int32_t corner : {a, b, c})
        if (corner < 1 || corner > objectVertices) {
            ++LastAsciiMeshDrops.outside;
            return;
        }
    AddFace(static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c), colour);
}

// Starts an object and writes its line: the name (the first word of the 25 characters after the
// line's first ':', or of its first 25 characters when it has none) and the object's base. Only
// those characters are folded: folding changes no byte into ':' or out of it.
void ReadNamedLine(const uint8_t* raw, int length) {
    BeginObject();
    const void* colon = std::memchr(raw, ':', static_cast<size_t>(length));
    const int from = colon == nullptr ? 0 : static_cast<int>(static_cast<const uint8_t*>(colon) - raw) + 1;
    std::string window(reinterpret_cast<const char*>(raw) + from, static_cast<size_t>(std::min(NameLength, length - from)));
    for (char& c : window) c = static_cast<char>(FoldChar(static_cast<uint8_t>(c)));
    WriteObjectLine(FirstWord(window), ObjectBase);
}

}  // namespace

bool LoadAsciiMesh(const std::string& name, float scaleX, float scaleY, float scaleZ, uint8_t colour,
                   const AsciiReadStop& stop) {
    WriteLoadingLines(name);
    BeginObject();
    LastAsciiMeshDrops = AsciiMeshDrops();

    // The file is opened once: its size, then its text; any failure ends the viewer.
    InputFile* file = OpenInputFile(name);
    if (file == nullptr) FatalError(IoError);
    const uint32_t size = static_cast<uint32_t>(InputFileSize(file));  // 32-bit, as recorded
    const float factor = PercentFactor(size);
    LineReader reader(file);
    bool stopped = false;
    if (stop) {
        const std::uint64_t stored = InputFileStoredBytes(file);
        reader.SetStop([&stop, &stopped, stored] { return stopped = stopped || stop(stored); });
    }
    uint8_t raw[MaxLineLength];
    int32_t count = 0;
    do {
        const int length = reader.ReadLine(raw);
        count = WrapAdd(count, length);
        const LineKind kind = Classify(raw, length);
        LastAsciiMeshDrops.keywordLines += kind != LineKind::Other;
        // Lines that can change nothing (every line but the three forms, vertex lines once the
        // vertex table is full, face lines once the face table is full) cost only the count above.
        const bool needed = (kind == LineKind::Vertex && VertexCount < TableCapacity) ||
                            (kind == LineKind::Face && FaceCount < TableCapacity);
        if (kind == LineKind::Named) {
            ReadNamedLine(raw, length);
        } else if (needed) {
            std::string words(reinterpret_cast<const char*>(raw), static_cast<size_t>(length));
            for (char& c : words) c = static_cast<char>(FoldChar(static_cast<uint8_t>(c)));  // UpperFold in place
            NextWord(words);  // the keyword
            if (kind == LineKind::Vertex) ReadVertexLine(words, scaleX, scaleY, scaleZ);
            else ReadFaceLine(words, colour);
        } else if (kind == LineKind::Vertex || kind == LineKind::Face) {
            CountDropped(kind, raw, length);
        }
        if (count % 10 == 0) WritePercentage(PercentLeft(count, factor));
    } while (!reader.AtEnd());
    EndObjects();
    EndPercentage();
    // Deliberate: a read that fails part-way is the same input/output error as a failed size pass;
    // what was read so far would be shown as if it were the whole file.
    const bool failed = InputFileFailed(file);
    CloseInputFile(file);
    if (failed) FatalError(IoError);
    if (stopped) {
        ConsoleFlush();
        return false;
    }
    WriteReady();
    ConsoleFlush();  // the log holds the whole progress when the reader returns
    return true;
}
