// ASCII STL without the importer: the text parsed a window at a time with the importer's own
// scanning and number rules (its parsing header), the corners welded as they come.
#include "meshio/import/ascii_stl.h"

#include "meshio/import/assimp_parsing.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "mesh/sound_coordinates.h"
#include "system/text_window.h"
#include "mesh/weld.h"
#include "system/termination_signals.h"

namespace {

using Assimp::IsLineEnd;
using Assimp::IsSpaceOrNewLine;
using Assimp::SkipSpaces;
using Assimp::SkipSpacesAndLineEnd;

// The bytes kept ahead of the parser: more than any statement of a sound file spans.
constexpr size_t Ahead = size_t{1} << 16;
constexpr size_t MaxNameLength = 1024;  // the importer's limit on a solid's name

// The file is a binary STL by the importer's test: its size, as 32 bits, is that of the records its
// count names (computed in 32 bits, as the importer does).
bool LooksBinary(const char* at, uint32_t left) {
    if (left < 84) return false;
    uint32_t count = 0;
    std::memcpy(&count, at + 80, sizeof count);
    return count * 50u + 84u == left;
}

// The importer's test for an ASCII solid at `at`, with `left` bytes of the file from there: not
// binary by size, then "solid" after spaces, and (in a file of 500 bytes or more) no character
// above 127 among the 500 from there, compared as the platform's char, as the importer compares.
bool LooksAscii(const char* at, uint32_t left) {
    if (LooksBinary(at, left)) return false;
    const char* const end = at + left;
    if (!SkipSpaces(&at)) return false;
    if (at + 5 >= end) return false;
    if (std::strncmp(at, "solid", 5) != 0) return false;
    // Where char is signed no character lies above 127: the test passes every file there.
    if (left >= 500 && !std::numeric_limits<char>::is_signed)
        for (int i = 0; i < 500; ++i)
            if (static_cast<unsigned char>(at[i]) > 127) return false;
    return true;
}

// One solid's triangles: the corners welded as each three come, in the importer's order.
struct Solid {
    explicit Solid(size_t expected) : welder(expected) {}
    CornerWelder welder;
    float pending[9];
    int corners = 0;  // of the triangle begun
    size_t triangles = 0;
    size_t normals = 0;
    unsigned facetCorners = 3;  // corners of the facet begun, counted as the importer counts them
    bool sound = true;

    void Corner(const float* p) {
        std::memcpy(pending + 3 * corners, p, 3 * sizeof(float));
        sound = sound && SoundPoint(p);
        if (++corners < 3) return;
        welder.AddTriangles(reinterpret_cast<const unsigned char*>(pending), 1, sizeof pending);
        corners = 0;
        ++triangles;
    }
};

class Parse {
public:
    Parse(TextWindow& window, const ReaderCalls& calls) : window_(window), calls_(calls) {}

    // Parses the whole file into read; false when a request to close the viewer stopped it.
    bool Solids(std::vector<ReadMesh>& read, bool& sound) {
        const char* sz = window_.Keep(window_.Begin(), Ahead);
        if (!LooksAscii(sz, Left(sz))) throw LeaveToImporter();  // binary, or not an STL the importer reads
        while (LooksAscii(sz, Left(sz))) {
            Solid solid(Left(sz) / 200);
            ReadMesh mesh;
            SkipSpaces(&sz);
            sz += 5;
            SkipSpaces(&sz);
            const char* name = sz;
            while (!IsSpaceOrNewLine(*sz)) ++sz;
            Check(sz);
            if (static_cast<size_t>(sz - name) >= MaxNameLength) throw LeaveToImporter();
            mesh.mesh.name.assign(name, static_cast<size_t>(sz - name));
            unsigned statements = 0;
            for (;;) {
                if (++statements % 4096 == 0) {
                    if (CloseRequested()) return false;
                    if (calls_.progress) calls_.progress(0.5f * Share(sz));
                }
                sz = window_.Keep(sz, Ahead);
                if (!SkipSpacesAndLineEnd(&sz)) break;  // the file ended without "endsolid"
                if (!Statement(sz, solid)) break;
                Check(sz);
            }
            if (solid.corners != 0 || solid.normals != 3 * solid.triangles) throw LeaveToImporter();
            sound = sound && solid.sound;
            mesh.triangles = solid.triangles;
            if (solid.triangles > 0) solid.welder.Finish(mesh.mesh);
            read.push_back(std::move(mesh));
            sz = window_.Keep(sz, Ahead);
        }
        Check(sz);
        return true;
    }

private:
    uint32_t Left(const char* at) const { return static_cast<uint32_t>(window_.Size() - window_.Offset(at)); }
    float Share(const char* at) const {
        return static_cast<float>(window_.Offset(at)) / static_cast<float>(window_.Size() ? window_.Size() : 1);
    }
    // A scan that reached the window's end before the file's would have read on in the importer.
    void Check(const char* at) const {
        if (at >= window_.End() && !window_.AtFileEnd()) throw LeaveToImporter();
    }

    void Vector(const char*& sz, float* v) {
        sz = Assimp::fast_atoreal_move<float, LeaveToImporter>(sz, v[0]);
        SkipSpaces(&sz);
        sz = Assimp::fast_atoreal_move<float, LeaveToImporter>(sz, v[1]);
        SkipSpaces(&sz);
        sz = Assimp::fast_atoreal_move<float, LeaveToImporter>(sz, v[2]);
    }

    // One statement of a solid, as the importer reads it; false after "endsolid".
    bool Statement(const char*& sz, Solid& solid) {
        // The first letter first: most statements are vertices, and most words no keyword.
        if (sz[0] == 'f' && !std::strncmp(sz, "facet", 5) && IsSpaceOrNewLine(sz[5]) && sz[5] != '\0') {
            solid.facetCorners = 0;
            sz += 6;
            SkipSpaces(&sz);
            // The importer keeps a normal for each corner of a facet whose normal it reads, and none
            // for a facet without one (which leaves the counts apart, and the file to the importer).
            if (std::strncmp(sz, "normal", 6) != 0) return true;
            solid.normals += 3;
            if (sz[6] == '\0') throw LeaveToImporter();
            sz += 7;
            SkipSpaces(&sz);
            float normal[3];
            Vector(sz, normal);
        } else if (sz[0] == 'v' && !std::strncmp(sz, "vertex", 6) && IsSpaceOrNewLine(sz[6])) {
            if (solid.facetCorners >= 3) {
                ++sz;  // a fourth corner: the importer skips its first letter only
                return true;
            }
            if (sz[6] == '\0') throw LeaveToImporter();
            sz += 7;
            SkipSpaces(&sz);
            float p[3];
            Vector(sz, p);
            solid.Corner(p);
            ++solid.facetCorners;
        } else if (sz[0] == 'e' && !std::strncmp(sz, "endsolid", 8)) {
            do {
                ++sz;
            } while (!IsLineEnd(*sz));
            Check(sz);
            sz = window_.Keep(sz, Ahead);
            SkipSpacesAndLineEnd(&sz);
            return false;
        } else {
            do {
                ++sz;
            } while (!IsSpaceOrNewLine(*sz));
        }
        return true;
    }

    TextWindow& window_;
    const ReaderCalls& calls_;
};

}  // namespace

DirectRead ReadAsciiStl(const FileToRead& file, const ReaderCalls& calls, ImportResult& result) {
    return ReadTextFile(file, calls, 6, (uint64_t{1} << 32) - 1,
                        [&calls](TextWindow& window, std::vector<ReadMesh>& read, bool& sound) {
                            Parse parse(window, calls);
                            return parse.Solids(read, sound) ? DirectRead::Read : DirectRead::Stopped;
                        },
                        result);
}
