// PLY without the importer: the header read, then the vertices' positions kept and the faces
// triangulated as the importer's triangulation does, a block at a time, ASCII or binary of either
// byte order. What the importer would read differently goes to it instead (the file is then read
// again, by the importer):
// - a header other than "ply", one format line, comments, obj_info, elements and properties, and
//   "end_header" (lines of 64 KB at most); elements other than "vertex" then "face" before the
//   faces (those after them are not read); a vertex element without scalar x, y and z or with a
//   list; a face element without exactly one list, "vertex_indices" or "vertex_index", of integer
//   counts and indices; a property type the importer does not name alike;
// - a face of no corner or of more than four, a quad whose corners do not lie in one plane (points of one and lines of two are counted, as the
//   importer counts them); a file without faces (the importer makes a point cloud of it);
// - an ASCII instance not on a line of its own or a number not read whole (or of more than nine
//   digits, where the importer's integers wrap); binary data starting with a space or a line end,
//   which the importer's header parsing may step over; a file shorter than its counts say.
// A corner index past the vertices is kept, and its triangle then dropped by the welding, as the
// importer's path does for ASCII files (for binary files the importer fails on it).
#include "meshio/import/ply_reader.h"

#include "meshio/import/assimp_parsing.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "mesh/weld.h"
#include "meshio/import/quad_split.h"
#include "mesh/sound_coordinates.h"
#include "system/termination_signals.h"
#include "system/text_window.h"

namespace {

constexpr size_t Ahead = size_t{1} << 16;

enum class Encoding { Ascii, Little, Big };

// A scalar type: its size in bytes, whether it is an integer, a signed one, a double.
struct Scalar {
    int bytes = 0;
    bool integer = false, isSigned = false;
};

bool ScalarOf(const std::string& name, Scalar& s) {
    static const struct {
        const char* name;
        Scalar scalar;
    } types[] = {{"char", {1, true, true}},   {"int8", {1, true, true}},    {"uchar", {1, true, false}},
                 {"uint8", {1, true, false}}, {"short", {2, true, true}},   {"int16", {2, true, true}},
                 {"ushort", {2, true, false}}, {"uint16", {2, true, false}}, {"int", {4, true, true}},
                 {"int32", {4, true, true}},  {"uint", {4, true, false}},   {"uint32", {4, true, false}},
                 {"float", {4, false, true}}, {"float32", {4, false, true}}, {"double", {8, false, true}},
                 {"float64", {8, false, true}}};
    for (const auto& t : types)
        if (name == t.name) {
            s = t.scalar;
            return true;
        }
    return false;
}

struct Property {
    std::string name;
    bool list = false;
    Scalar count, value;
};

struct Element {
    std::string name;
    uint64_t count = 0;
    std::vector<Property> properties;
};

// The words of one header line.
std::vector<std::string> Words(const char* c, const char* end) {
    std::vector<std::string> words;
    while (c < end) {
        while (c < end && (*c == ' ' || *c == '\t')) ++c;
        const char* start = c;
        while (c < end && *c != ' ' && *c != '\t') ++c;
        if (c > start) words.emplace_back(start, c);
    }
    return words;
}

class PlyParse {
public:
    PlyParse(TextWindow& window, const ReaderCalls& calls) : window_(window), calls_(calls) {}

    // The whole file: false when a request to close the viewer stopped it.
    bool Read(ReadMesh& mesh, bool& sound) {
        const char* at = Header();
        if (vertex_.count == 0 || face_.count == 0) throw LeaveToImporter();
        if (encoding_ != Encoding::Ascii) {
            const char first = *window_.Keep(at, 1);
            if (first == ' ' || first == '\t' || first == '\r' || first == '\n' || first == '\f')
                throw LeaveToImporter();
        }
        // Counts of more than the file can hold are the importer's to answer.
        const uint64_t left = window_.Size() - window_.Offset(at);
        uint64_t vertexBytes = 0, faceBytes = 0;
        for (const Property& p : vertex_.properties) vertexBytes += encoding_ == Encoding::Ascii ? 2 : p.value.bytes;
        for (const Property& p : face_.properties)
            faceBytes += encoding_ == Encoding::Ascii ? 2 : p.list ? p.count.bytes + p.value.bytes : p.value.bytes;
        if (vertex_.count > left / vertexBytes || face_.count > left / faceBytes) throw LeaveToImporter();
        positions_.reserve(static_cast<size_t>(vertex_.count) * 3);
        for (uint64_t v = 0; v < vertex_.count; ++v) {
            if (v % 16384 == 0 && !Pause(at)) return false;
            at = Vertex(at);
        }
        corners_.reserve(static_cast<size_t>(face_.count) * 3);
        for (uint64_t f = 0; f < face_.count; ++f) {
            if (f % 16384 == 0 && !Pause(at)) return false;
            at = Face(at);
        }
        const size_t vertices = positions_.size() / 3;
        sound = SoundCorners(positions_.data(), vertices, corners_);
        mesh.triangles = corners_.size() / 3;
        mesh.mesh.name.clear();
        badFaces = WeldTriangles(positions_.data(), vertices, corners_, mesh.mesh);
        mesh.triangles -= badFaces;
        return true;
    }

    size_t badFaces = 0;
    size_t points = 0, lines = 0;

private:
    bool Pause(const char* at) {
        if (CloseRequested()) return false;
        if (calls_.progress)
            calls_.progress(0.5f * static_cast<float>(window_.Offset(at)) / static_cast<float>(window_.Size()));
        return true;
    }

    // One header line from c: its end (before \r\n or \n) and the start of the next.
    const char* HeaderLine(const char* c, const char*& next) {
        const char* end = c;
        while (end < window_.End() && *end != '\n' && *end != '\r' && *end != '\0') ++end;
        if (end >= window_.End() || *end == '\0') throw LeaveToImporter();
        next = end + (end[0] == '\r' && end[1] == '\n' ? 2 : 1);
        if (*end == '\r' && end[1] != '\n') throw LeaveToImporter();
        return end;
    }

    const char* Header() {
        const char* c = window_.Keep(window_.Begin(), Ahead);
        std::vector<Element> elements;
        bool format = false;
        for (int line = 0;; ++line) {
            const char* next;
            const char* end = HeaderLine(c, next);
            const std::vector<std::string> w = Words(c, end);
            if (line == 0) {
                if (w.size() != 1 || w[0] != "ply") throw LeaveToImporter();
            } else if (w.empty()) {
                throw LeaveToImporter();
            } else if (w[0] == "format") {
                if (format || w.size() != 3 || w[2] != "1.0") throw LeaveToImporter();
                format = true;
                if (w[1] == "ascii") encoding_ = Encoding::Ascii;
                else if (w[1] == "binary_little_endian") encoding_ = Encoding::Little;
                else if (w[1] == "binary_big_endian") encoding_ = Encoding::Big;
                else throw LeaveToImporter();
            } else if (w[0] == "comment" || w[0] == "obj_info") {
            } else if (w[0] == "element") {
                if (w.size() != 3 || w[2].empty() || w[2].size() > 10 || w[2].find_first_not_of("0123456789") != std::string::npos)
                    throw LeaveToImporter();
                elements.push_back({w[1], std::stoull(w[2]), {}});
            } else if (w[0] == "property") {
                if (elements.empty()) throw LeaveToImporter();
                Property p;
                if (w.size() == 5 && w[1] == "list") {
                    p.list = true;
                    if (!ScalarOf(w[2], p.count) || !ScalarOf(w[3], p.value)) throw LeaveToImporter();
                    p.name = w[4];
                } else if (w.size() == 3) {
                    if (!ScalarOf(w[1], p.value)) throw LeaveToImporter();
                    p.name = w[2];
                } else {
                    throw LeaveToImporter();
                }
                elements.back().properties.push_back(p);
            } else if (w[0] == "end_header" && w.size() == 1) {
                if (!format) throw LeaveToImporter();
                c = next;
                break;
            } else {
                throw LeaveToImporter();
            }
            c = next;
        }
        if (elements.size() < 2 || elements[0].name != "vertex" || elements[1].name != "face") throw LeaveToImporter();
        for (size_t e = 2; e < elements.size(); ++e)
            if (elements[e].name == "vertex" || elements[e].name == "face") throw LeaveToImporter();
        vertex_ = elements[0];
        face_ = elements[1];
        for (int axis = 0; axis < 3; ++axis) axisAt_[axis] = -1;
        for (size_t i = 0; i < vertex_.properties.size(); ++i) {
            const Property& p = vertex_.properties[i];
            if (p.list) throw LeaveToImporter();
            const int axis = p.name == "x" ? 0 : p.name == "y" ? 1 : p.name == "z" ? 2 : -1;
            if (axis < 0) continue;
            if (axisAt_[axis] >= 0) throw LeaveToImporter();
            axisAt_[axis] = static_cast<int>(i);
        }
        if (axisAt_[0] < 0 || axisAt_[1] < 0 || axisAt_[2] < 0) throw LeaveToImporter();
        listAt_ = -1;
        for (size_t i = 0; i < face_.properties.size(); ++i) {
            const Property& p = face_.properties[i];
            if (!p.list) continue;
            if (listAt_ >= 0 || (p.name != "vertex_indices" && p.name != "vertex_index") || !p.count.integer ||
                !p.value.integer)
                throw LeaveToImporter();
            listAt_ = static_cast<int>(i);
        }
        if (listAt_ < 0) throw LeaveToImporter();
        return c;
    }

    // A binary scalar at c as a double (every type's values are exact in one) and as 32 bits.
    double Binary(const char* c, const Scalar& s, uint32_t& bits) const {
        unsigned char b[8];
        std::memcpy(b, c, static_cast<size_t>(s.bytes));
        if (encoding_ == Encoding::Big)
            for (int i = 0; i < s.bytes / 2; ++i) std::swap(b[i], b[s.bytes - 1 - i]);
        switch (s.bytes) {
            case 1: bits = s.isSigned ? static_cast<uint32_t>(static_cast<int8_t>(b[0])) : b[0];
                    return s.isSigned ? static_cast<int8_t>(b[0]) : b[0];
            case 2: {
                uint16_t u;
                std::memcpy(&u, b, 2);
                bits = s.isSigned ? static_cast<uint32_t>(static_cast<int16_t>(u)) : u;
                return s.isSigned ? static_cast<int16_t>(u) : u;
            }
            case 4: {
                uint32_t u;
                std::memcpy(&u, b, 4);
                bits = u;
                if (!s.integer) {
                    float f;
                    std::memcpy(&f, &u, 4);
                    return f;
                }
                return s.isSigned ? static_cast<int32_t>(u) : u;
            }
            default: {
                double d;
                std::memcpy(&d, b, 8);
                bits = 0;
                return d;
            }
        }
    }

    // An ASCII scalar at c, read as the importer reads its type; c moves past it.
    static float AsciiFloat(const char*& c, const Scalar& s, uint32_t& bits) {
        if (!s.integer) {
            if (s.bytes == 8) {
                double d = 0;
                c = Assimp::fast_atoreal_move<double, LeaveToImporter>(c, d);
                bits = 0;
                return static_cast<float>(d);
            }
            float f = 0;
            c = Assimp::fast_atoreal_move<float, LeaveToImporter>(c, f);
            bits = 0;
            return f;
        }
        const bool negative = s.isSigned && *c == '-';
        if (s.isSigned && (*c == '-' || *c == '+')) ++c;
        uint32_t value = 0;
        int digits = 0;
        while (*c >= '0' && *c <= '9') {
            value = value * 10 + static_cast<uint32_t>(*c++ - '0');
            if (++digits > 9) throw LeaveToImporter();
        }
        if (digits == 0) throw LeaveToImporter();
        if (negative) {
            const int32_t v = -static_cast<int32_t>(value);
            bits = static_cast<uint32_t>(v);
            return static_cast<float>(v);
        }
        bits = value;
        return s.isSigned ? static_cast<float>(static_cast<int32_t>(value)) : static_cast<float>(value);
    }

    // Steps over an ASCII instance's separating blanks; false at the line's end.
    static bool NextOnLine(const char*& c) {
        while (*c == ' ' || *c == '\t') ++c;
        return !(*c == '\n' || *c == '\r' || *c == '\0');
    }
    const char* EndOfAsciiLine(const char* c) const {
        while (*c == ' ' || *c == '\t') ++c;
        if (*c == '\r' && c[1] == '\n') return c + 2;
        if (*c == '\n') return c + 1;
        throw LeaveToImporter();
    }

    const char* Vertex(const char* at) {
        float p[3] = {0, 0, 0};
        if (encoding_ == Encoding::Ascii) {
            const char* c = window_.Keep(at, Ahead);
            for (size_t i = 0; i < vertex_.properties.size(); ++i) {
                if (!NextOnLine(c)) throw LeaveToImporter();
                uint32_t bits;
                const float value = AsciiFloat(c, vertex_.properties[i].value, bits);
                for (int axis = 0; axis < 3; ++axis)
                    if (axisAt_[axis] == static_cast<int>(i)) p[axis] = value;
                if (!(*c == ' ' || *c == '\t' || *c == '\r' || *c == '\n')) throw LeaveToImporter();
            }
            positions_.insert(positions_.end(), p, p + 3);
            return Checked(EndOfAsciiLine(c));
        }
        size_t bytes = 0;
        for (const Property& q : vertex_.properties) bytes += static_cast<size_t>(q.value.bytes);
        const char* c = Need(at, bytes);
        for (size_t i = 0; i < vertex_.properties.size(); ++i) {
            const Scalar& s = vertex_.properties[i].value;
            uint32_t bits;
            const double value = Binary(c, s, bits);
            for (int axis = 0; axis < 3; ++axis)
                if (axisAt_[axis] == static_cast<int>(i)) p[axis] = static_cast<float>(value);
            c += s.bytes;
        }
        positions_.insert(positions_.end(), p, p + 3);
        return c;
    }

    const char* Face(const char* at) {
        uint32_t q[4];
        uint32_t n = 0;
        const char* c;
        if (encoding_ == Encoding::Ascii) {
            c = window_.Keep(at, Ahead);
            for (size_t i = 0; i < face_.properties.size(); ++i) {
                const Property& p = face_.properties[i];
                if (!NextOnLine(c)) throw LeaveToImporter();
                uint32_t bits;
                if (!p.list) {
                    AsciiFloat(c, p.value, bits);
                } else {
                    AsciiFloat(c, p.count, n);
                    if (n == 0 || n > 4) throw LeaveToImporter();
                    for (uint32_t k = 0; k < n; ++k) {
                        if (!(*c == ' ' || *c == '\t') || !NextOnLine(c)) throw LeaveToImporter();
                        AsciiFloat(c, p.value, q[k]);
                    }
                }
                if (!(*c == ' ' || *c == '\t' || *c == '\r' || *c == '\n')) throw LeaveToImporter();
            }
            c = Checked(EndOfAsciiLine(c));
        } else {
            c = at;
            for (const Property& p : face_.properties) {
                uint32_t bits;
                if (!p.list) {
                    c = Need(c, static_cast<size_t>(p.value.bytes)) + p.value.bytes;
                    continue;
                }
                c = Need(c, static_cast<size_t>(p.count.bytes));
                const double count = Binary(c, p.count, bits);
                if (!(count >= 1 && count <= 4)) throw LeaveToImporter();
                n = static_cast<uint32_t>(count);
                c = Need(c + p.count.bytes, n * static_cast<size_t>(p.value.bytes));
                for (uint32_t k = 0; k < n; ++k, c += p.value.bytes) Binary(c, p.value, q[k]);
            }
        }
        if (n == 1) ++points;
        else if (n == 2) ++lines;
        else if (n == 3) corners_.insert(corners_.end(), q, q + 3);
        else {
            // The importer judges a quad's shape by its corners' positions: they must exist.
            for (uint32_t k = 0; k < 4; ++k)
                if (q[k] >= positions_.size() / 3) throw LeaveToImporter();
            if (!SplitQuad(positions_, q, corners_)) throw LeaveToImporter();
        }
        return c;
    }

    // `bytes` bytes from at, or the file ends short of its counts: left to the importer.
    const char* Need(const char* at, size_t bytes) {
        const char* c = window_.Keep(at, bytes + 1);
        if (static_cast<size_t>(window_.End() - c) < bytes) throw LeaveToImporter();
        return c;
    }
    const char* Checked(const char* c) const {
        if (c > window_.End() || (c == window_.End() && !window_.AtFileEnd())) throw LeaveToImporter();
        return c;
    }

    TextWindow& window_;
    const ReaderCalls& calls_;
    Encoding encoding_ = Encoding::Ascii;
    Element vertex_, face_;
    int axisAt_[3] = {-1, -1, -1};
    int listAt_ = -1;
    std::vector<float> positions_;
    std::vector<uint32_t> corners_;
};

}  // namespace

DirectRead ReadPly(const FileToRead& file, const ReaderCalls& calls, ImportResult& result) {
    size_t badFaces = 0, points = 0, lines = 0;
    const DirectRead read = ReadTextFile(
        file, calls, 4, UINT64_MAX,
        [&](TextWindow& window, std::vector<ReadMesh>& meshes, bool& sound) {
            PlyParse parse(window, calls);
            meshes.resize(1);
            if (!parse.Read(meshes[0], sound)) return DirectRead::Stopped;
            badFaces = parse.badFaces;
            points = parse.points;
            lines = parse.lines;
            return DirectRead::Read;
        },
        result, true);
    if (read == DirectRead::Read) {
        result.badFaces = badFaces;
        result.others.points = points;
        result.others.lines = lines;
    }
    return read;
}
