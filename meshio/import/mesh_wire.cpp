// Packing of imported meshes: counts as 64-bit words, then names, positions and corners as stored.
#include "meshio/import/mesh_wire.h"

#include <cstdint>
#include <cstring>

namespace {

// Words go out in the machine's own byte order, so packing and unpacking must run on machines of
// the same endianness.
void PutWord(std::string& out, uint64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

// A cursor over bytes it only refers to, so the string must outlive it. at_ never passes the size,
// which keeps the subtractions below from wrapping.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool Word(uint64_t& v) { return Take(&v, sizeof v); }
    bool Take(void* to, size_t n) {
        // Comparing with what is left, rather than adding n to at_, cannot overflow however large
        // n is.
        if (n > bytes_.size() - at_) return false;
        // An empty vector's data() may be null, which memcpy must not get even for zero bytes.
        if (n > 0) std::memcpy(to, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    size_t Left() const { return bytes_.size() - at_; }

private:
    const std::string& bytes_;
    size_t at_ = 0;
};

}  // namespace

std::string PackMeshes(const std::vector<ImportedMesh>& meshes, size_t badFaces) {
    std::string out;
    PutWord(out, badFaces);
    PutWord(out, meshes.size());
    for (const ImportedMesh& mesh : meshes) {
        PutWord(out, mesh.name.size());
        out += mesh.name;
        PutWord(out, mesh.positions.size());
        out.append(reinterpret_cast<const char*>(mesh.positions.data()), mesh.positions.size() * sizeof(float));
        PutWord(out, mesh.indices.size());
        out.append(reinterpret_cast<const char*>(mesh.indices.data()), mesh.indices.size() * sizeof(uint32_t));
        PutWord(out, mesh.simplifiedFrom);
        PutWord(out, mesh.joinedFrom);
    }
    return out;
}

// Fields are read in exactly the order PackMeshes writes them. On failure, meshes may hold those
// read so far.
bool UnpackMeshes(const std::string& bytes, std::vector<ImportedMesh>& meshes, size_t& badFaces) {
    meshes.clear();
    Reader in(bytes);
    uint64_t bad = 0, count = 0;
    // Each mesh takes at least 40 bytes (five words), so a count above the bytes left cannot be
    // true.
    if (!in.Word(bad) || !in.Word(count) || count > in.Left()) return false;
    badFaces = static_cast<size_t>(bad);
    for (uint64_t m = 0; m < count; ++m) {
        ImportedMesh mesh;
        uint64_t n = 0;
        if (!in.Word(n) || n > in.Left()) return false;
        mesh.name.resize(n);
        if (!in.Take(&mesh.name[0], n)) return false;
        // Checked before the resize, so a false count allocates nothing; dividing avoids overflow
        // in n * sizeof(float). With 36 bytes left, 9 passes and 12 fails.
        if (!in.Word(n) || n % 3 != 0 || n > in.Left() / sizeof(float)) return false;
        mesh.positions.resize(n);
        if (!in.Take(mesh.positions.data(), n * sizeof(float))) return false;
        if (!in.Word(n) || n % 3 != 0 || n > in.Left() / sizeof(uint32_t)) return false;
        mesh.indices.resize(n);
        if (!in.Take(mesh.indices.data(), n * sizeof(uint32_t))) return false;
        // CompactVertices and the simplifier index arrays by corner without a check.
        for (uint32_t index : mesh.indices)
            if (index >= mesh.VertexTotal()) return false;
        uint64_t from = 0, joined = 0;
        if (!in.Word(from) || !in.Word(joined)) return false;
        mesh.simplifiedFrom = static_cast<size_t>(from);
        mesh.joinedFrom = static_cast<size_t>(joined);
        meshes.push_back(std::move(mesh));
    }
    // Bytes left over also make the packing unsound.
    return in.Left() == 0;
}
