// OBJ without the importer: the lines read a window at a time, the positions kept, the faces
// triangulated as the importer's triangulation does and welded per object. What the importer would
// read differently goes to it instead (the file is then read again, by the importer):
// - statements of groups (g), materials (mtllib, usemtl: a material library names another file),
//   lines (l), points (p), curves and surfaces (cstype, mg), an object named twice or without a name;
// - a vertex of other than three coordinates (colours, weights), texture coordinates of other than
//   two or three, normals of other than three, a number the importer's parser reads differently
//   from its text (anything not read whole);
// - a face of fewer than three or more than four corners, a quad whose corners do not lie in one
//   plane, a corner not of the forms v, v/t, v/t/n, v//n, an index of 0 or out of range (the
//   importer's messages then say so), or written with a leading zero;
// - a comment after the numbers of a vertex or the corners of a face;
// - a file without faces (the importer makes a point cloud of it), one shorter than 16 bytes, one
//   with a byte-order mark, a NUL byte, a form feed, a continued line (\) or a line of 64 KB or more.
#include "meshio/import/obj_reader.h"

#include "meshio/import/assimp_parsing.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "meshio/import/quad_split.h"
#include "mesh/sound_coordinates.h"
#include "system/text_window.h"
#include "mesh/weld.h"
#include "system/termination_signals.h"

namespace {

constexpr size_t Ahead = size_t{1} << 16;  // the longest line read here
constexpr size_t ObjMinSize = 16;          // the importer's smallest OBJ file

inline bool Blank(char c) { return c == ' ' || c == '\t'; }
inline bool LineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// One object: the corners of its triangles, as numbers of the file's positions.
struct ObjectFaces {
    std::string name;
    std::vector<uint32_t> corners;
};

class ObjParse {
public:
    ObjParse(TextWindow& window, const ReaderCalls& calls) : window_(window), calls_(calls) {}

    // Parses the file; false when a request to close the viewer stopped it.
    bool Lines() {
        const char* line = window_.Keep(window_.Begin(), Ahead);
        if (window_.Size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF &&
            static_cast<unsigned char>(line[1]) == 0xBB && static_cast<unsigned char>(line[2]) == 0xBF)
            throw LeaveToImporter();
        unsigned count = 0;
        for (;;) {
            line = window_.Keep(line, Ahead);
            if (line >= window_.End()) break;
            if (++count % 8192 == 0) {
                if (CloseRequested()) return false;
                if (calls_.progress)
                    calls_.progress(0.5f * static_cast<float>(window_.Offset(line)) / static_cast<float>(window_.Size()));
            }
            const char* end = line;
            while (!LineEnd(*end) && *end != '\f' && *end != '\\') ++end;
            if (*end == '\f' || *end == '\\' || (end >= window_.End() && !window_.AtFileEnd())) throw LeaveToImporter();
            if (*end == '\0' && end < window_.End()) throw LeaveToImporter();
            Line(line, end);
            line = end < window_.End() ? end + 1 : end;
        }
        return true;
    }

    // The positions and each object's triangles, once the whole file is read; false unless every
    // corner names a vertex, texture coordinate and normal the file has.
    bool Finish() {
        if (faces_ == 0) return false;
        const uint64_t vertices = positions_.size() / 3;
        if (maxVertex_ >= vertices) return false;
        if (texCoords_ > 0 && maxTexCoord_ >= texCoords_) return false;
        if (normals_ > 0 && maxNormal_ >= normals_) return false;
        return true;
    }

    std::vector<float>& Positions() { return positions_; }
    std::vector<ObjectFaces>& Objects() { return objects_; }

private:
    static void SkipBlanks(const char*& c) {
        while (Blank(*c)) ++c;
    }
    // Numbers read whole, as the importer reads them, up to the end of the line (a comment after
    // them the importer's version of the format does not take alike in every statement).
    static int Numbers(const char* c, const char* end, float* out, int most) {
        int n = 0;
        for (;;) {
            SkipBlanks(c);
            if (c >= end) return n;
            const bool numeric = (*c >= '0' && *c <= '9') || *c == '-' || *c == '+' ||
                                 ((*c == 'n' || *c == 'N' || *c == 'i' || *c == 'I'));
            if (!numeric || n == most) throw LeaveToImporter();
            float value = 0;
            c = Assimp::fast_atoreal_move<float, LeaveToImporter>(c, value);
            if (c > end || !(Blank(*c) || c == end)) throw LeaveToImporter();
            out[n++] = value;
        }
    }

    // The first word after the statement's own, and what follows it.
    static std::string Word(const char* c, const char* end) {
        SkipBlanks(c);
        const char* start = c;
        while (c < end && !Blank(*c)) ++c;
        return std::string(start, c);
    }

    void Line(const char* c, const char* end) {
        switch (*c) {
            case 'v':
                if (Blank(c[1])) {
                    float p[3];
                    if (Numbers(c + 1, end, p, 3) != 3) throw LeaveToImporter();
                    positions_.insert(positions_.end(), p, p + 3);
                } else if (c[1] == 't' && Blank(c[2])) {
                    float t[3];
                    const int n = Numbers(c + 2, end, t, 3);
                    if (n != 2 && n != 3) throw LeaveToImporter();
                    ++texCoords_;
                } else if (c[1] == 'n' && Blank(c[2])) {
                    float v[3];
                    if (Numbers(c + 2, end, v, 3) != 3) throw LeaveToImporter();
                    ++normals_;
                } else if (c[1] == 't' || c[1] == 'n') {
                    throw LeaveToImporter();
                }
                return;  // other v statements (vp) are skipped, as the importer skips them
            case 'f':
                if (!Blank(c[1])) throw LeaveToImporter();
                Face(c + 1, end);
                return;
            case 'o': {
                if (!Blank(c[1])) throw LeaveToImporter();
                const std::string name = Word(c + 1, end);
                if (name.empty() || !names_.insert(name).second) throw LeaveToImporter();
                objects_.push_back({name, {}});
                return;
            }
            case 'g': case 'l': case 'p': case 'c': case 'm': case 'u': throw LeaveToImporter();
            default: return;  // comments, smoothing groups, blank lines and what the importer skips
        }
    }

    // One index of a corner: optional '-', digits, not 0; resolved against `count` items so far.
    static int64_t Index(const char*& c) {
        const bool negative = *c == '-';
        if (negative) ++c;
        // A leading zero: the importer's parser steps over as many characters as the value has
        // digits, and reads the rest of the number as another index.
        if (c[0] == '0' && c[1] >= '0' && c[1] <= '9') throw LeaveToImporter();
        int64_t value = 0;
        int digits = 0;
        while (*c >= '0' && *c <= '9') {
            value = value * 10 + (*c++ - '0');
            if (++digits > 9) throw LeaveToImporter();
        }
        if (digits == 0 || value == 0) throw LeaveToImporter();
        return negative ? -value : value;
    }
    static uint64_t Resolve(int64_t index, uint64_t count) {
        if (index > 0) return static_cast<uint64_t>(index - 1);
        if (static_cast<int64_t>(count) + index < 0) throw LeaveToImporter();
        return static_cast<uint64_t>(static_cast<int64_t>(count) + index);
    }

    void Face(const char* c, const char* end) {
        uint32_t q[4];
        int n = 0;
        const uint64_t vertices = positions_.size() / 3;
        for (;;) {
            SkipBlanks(c);
            if (c >= end) break;
            if (n == 4) throw LeaveToImporter();
            const uint64_t v = Resolve(Index(c), vertices);
            if (*c == '/') {
                ++c;
                if (*c != '/') {
                    const uint64_t t = Resolve(Index(c), texCoords_);
                    // With normals and no texture coordinates the importer takes v/n for v//n.
                    if (texCoords_ == 0 && normals_ > 0) maxNormal_ = std::max(maxNormal_, t);
                    else maxTexCoord_ = std::max(maxTexCoord_, t);
                }
                if (*c == '/') {
                    ++c;
                    maxNormal_ = std::max(maxNormal_, Resolve(Index(c), normals_));
                }
            }
            if (!(Blank(*c) || c == end)) throw LeaveToImporter();
            if (v > UINT32_MAX - 1) throw LeaveToImporter();
            maxVertex_ = std::max(maxVertex_, v);
            q[n++] = static_cast<uint32_t>(v);
        }
        if (n < 3) throw LeaveToImporter();
        if (objects_.empty()) {
            names_.insert("defaultobject");
            objects_.push_back({"defaultobject", {}});
        }
        std::vector<uint32_t>& corners = objects_.back().corners;
        ++faces_;
        if (n == 3) {
            corners.insert(corners.end(), q, q + 3);
            return;
        }
        // The quad's corners must exist before its shape can be judged.
        if (maxVertex_ >= vertices) throw LeaveToImporter();
        if (!SplitQuad(positions_, q, corners)) throw LeaveToImporter();
    }

    TextWindow& window_;
    const ReaderCalls& calls_;
    std::vector<float> positions_;
    std::vector<ObjectFaces> objects_;
    std::set<std::string> names_;
    uint64_t texCoords_ = 0, normals_ = 0;
    uint64_t maxVertex_ = 0, maxTexCoord_ = 0, maxNormal_ = 0;
    size_t faces_ = 0;
};

}  // namespace

DirectRead ReadObj(const FileToRead& file, const ReaderCalls& calls, ImportResult& result) {
    return ReadTextFile(file, calls, ObjMinSize, UINT64_MAX,
                        [&calls](TextWindow& window, std::vector<ReadMesh>& read, bool& sound) {
                            ObjParse parse(window, calls);
                            if (!parse.Lines()) return DirectRead::Stopped;
                            if (!parse.Finish()) return DirectRead::NotForThisReader;
                            const std::vector<float>& positions = parse.Positions();
                            const size_t vertices = positions.size() / 3;
                            for (ObjectFaces& object : parse.Objects()) {
                                sound = sound && SoundCorners(positions.data(), vertices, object.corners);
                                ReadMesh mesh;
                                mesh.triangles = object.corners.size() / 3;
                                std::vector<uint32_t> corners;
                                corners.swap(object.corners);
                                WeldTriangles(positions.data(), vertices, corners, mesh.mesh);
                                mesh.mesh.name = object.name;
                                read.push_back(std::move(mesh));
                            }
                            return DirectRead::Read;
                        },
                        result);
}
