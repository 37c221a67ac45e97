// Recognising common file formats by their first bytes.
#include "meshio/file_kind.h"

#include <cstdint>

#include "system/files.h"

namespace {

// Both public questions about a file go through ReadHead, which delivers at most the first 1024
// bytes together with the size of the whole file. GuessKindOfBytes tries its tests in order and
// the first match wins, so exact signatures come before looser text checks. Some binary formats
// are accepted only when a length stored in the head agrees with the file size. LooksLikeText
// judges the same head by its byte values alone.
constexpr size_t HeadBytes = 1024;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Assembles the value from the highest byte down, so 10 02 00 00 (hex) gives 0x210 = 528. The
// caller must make sure that s holds four bytes from at on.
uint32_t Little32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<uint8_t>(s[at + static_cast<size_t>(k)]);
    return v;
}

// The first line that is not blank or a comment starts like a Wavefront OBJ statement.
bool LooksLikeObj(const std::string& head) {
    size_t at = 0;
    while (at < head.size()) {
        const size_t end = head.find('\n', at);
        std::string line = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? head.size() : end + 1;
        while (!line.empty() && (line[0] == ' ' || line[0] == '\t')) line.erase(0, 1);
        // Lines are split at LF only, so an empty CR LF line arrives here as a lone CR.
        if (line.empty() || line[0] == '#' || line == "\r") continue;
        for (const char* start : {"v ", "vn ", "vt ", "f ", "o ", "g ", "mtllib ", "usemtl ", "s "})
            if (StartsWith(line, start)) return true;
        return false;
    }
    return false;
}

}  // namespace

FileKind GuessKindOfBytes(const std::string& head, unsigned long long size) {
    if (size == 0) return {"an empty file", ""};
    if (StartsWith(head, "\x89PNG\r\n\x1a\n")) return {"a PNG picture", ""};
    if (StartsWith(head, "\xFF\xD8\xFF")) return {"a JPEG picture", ""};
    if (StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a")) return {"a GIF picture", ""};
    if (StartsWith(head, "%PDF")) return {"a PDF document", ""};
    if (StartsWith(head, "PK\x03\x04")) return {"a ZIP archive", ""};
    if (StartsWith(head, "\x1F\x8B")) return {"gzip-compressed data", ""};
    // The literal is split because the hex escape would otherwise take the E as another digit.
    if (StartsWith(head, "\x7F" "ELF")) return {"an ELF program or library", ""};
    if (StartsWith(head, "ply\n") || StartsWith(head, "ply\r")) return {"a PLY mesh", ".ply"};
    if (StartsWith(head, "glTF")) return {"a binary glTF mesh", ".glb"};
    if (StartsWith(head, "Kaydara FBX Binary")) return {"an FBX mesh", ".fbx"};
    if (StartsWith(head, "xof ")) return {"a DirectX mesh", ".x"};
    if (StartsWith(head, "*3DSMAX_ASCIIEXPORT")) return {"a 3ds Max ASCII scene", ".ase"};
    if (StartsWith(head, "OFF") && head.size() > 3 && (head[3] == '\n' || head[3] == '\r' || head[3] == ' '))
        return {"an OFF mesh", ".off"};
    if (head.size() >= 12 && StartsWith(head, "FORM") && head.compare(8, 3, "LWO") == 0)
        return {"a LightWave object", ".lwo"};
    if (head.size() >= 6 && StartsWith(head, "MM") && Little32(head, 2) == size) return {"a 3D Studio mesh", ".3ds"};
    // 80 header bytes, a 32-bit triangle count, then 50 bytes a triangle: 12 triangles make 684
    // bytes. The 64-bit sum cannot wrap for a huge count. This stands before the "solid" test
    // because a binary header may start with that word too.
    if (head.size() >= 84 && 84ull + 50ull * Little32(head, 80) == size) return {"a binary STL mesh", ".stl"};
    if (StartsWith(head, "solid ") || head == "solid") return {"an ASCII STL mesh", ".stl"};
    if (StartsWith(head, "<?xml") || StartsWith(head, "<COLLADA")) {
        if (head.find("<COLLADA") != std::string::npos) return {"a COLLADA scene", ".dae"};
        return {"an XML document", ""};
    }
    if (StartsWith(head, "{") && head.find("\"asset\"") != std::string::npos) return {"a glTF scene", ".gltf"};
    if (StartsWith(head, "BM") && head.size() >= 6 && Little32(head, 2) == size) return {"a BMP picture", ""};
    // Last, since OBJ has no signature and a line starting with "g " or "s " is weak evidence.
    if (LooksLikeObj(head)) return {"a Wavefront OBJ mesh", ".obj"};
    return {"", ""};
}

namespace {

// The file's first bytes and its size; false when it is not a regular file that opens.
bool ReadHead(const std::string& name, std::string& head, uint64_t& size) {
    if (!RegularFileBytes(name, size)) return false;
    InputFile* file = OpenInputFile(name);
    if (file == nullptr) return false;
    head.assign(HeadBytes, '\0');
    size_t got = 0;
    // A read may return fewer bytes than asked for; only a return of 0 ends the loop.
    while (got < HeadBytes) {
        const size_t n = ReadInputFile(file, &head[got], HeadBytes - got);
        if (n == 0) break;
        got += n;
    }
    CloseInputFile(file);
    // Drops the zero padding, so the length checks count only bytes really read.
    head.resize(got);
    return true;
}

}  // namespace

FileKind GuessFileKind(const std::string& name) {
    std::string head;
    uint64_t size = 0;
    if (!ReadHead(name, head, size)) return {"", ""};
    return GuessKindOfBytes(head, size);
}

bool LooksLikeText(const std::string& name) {
    std::string head;
    uint64_t size = 0;
    if (!ReadHead(name, head, size) || head.empty()) return false;
    for (char c : head) {
        // Where char is signed, bytes from 128 up would be negative and fail the test below 32.
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 32 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 26) return false;
        if (b == 127) return false;
    }
    return true;
}
