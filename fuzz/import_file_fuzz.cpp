// libFuzzer target over the real import path: the first byte picks a format, the rest is written
// to a file of that extension in a folder of its own, which the importer reads in a process of its
// own under the same confinement, time limit and file access (only the model's folder and below) as
// the viewer's; the meshes it sends back are shared out and simplified to the tables' room, packed
// and unpacked, here, where the fuzzer sees their coverage. A crash or hang of the importer library
// costs its process, as in the viewer, and is no finding; a broken invariant of ours aborts.
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "mesh/store.h"
#include "meshio/import/assimp_mesh.h"
#include "meshio/reader_choice.h"
#include "meshio/import/imported_store.h"
#include "meshio/import/mesh_wire.h"
#include "sandbox/confinement.h"
#include "sandbox/isolated.h"

// The importer's process works under an address-space limit; here (where the sanitizer allows no
// such limit) the memory that operator new hands out is counted instead, and past as much as the
// limit's floor allows the importer gets std::bad_alloc, as it would there.
namespace {
constexpr size_t MemoryBudget = size_t{512} << 20;
std::atomic<size_t> liveBytes{0};
}  // namespace

namespace {
void* Take(size_t size, size_t alignment) {
    if (size > MemoryBudget || liveBytes.load() > MemoryBudget - size) return nullptr;
    const size_t rounded = (size == 0 ? 1 : size + alignment - 1) / alignment * alignment;
    void* p = alignment <= alignof(std::max_align_t) ? std::malloc(rounded) : std::aligned_alloc(alignment, rounded);
    if (p != nullptr) liveBytes += malloc_usable_size(p);
    return p;
}
void Give(void* p) noexcept {
    if (p == nullptr) return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}
void* TakeOrThrow(size_t size, size_t alignment) {
    void* p = Take(size, alignment);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
constexpr size_t Plain = alignof(std::max_align_t);
}  // namespace

void* operator new(size_t size) { return TakeOrThrow(size, Plain); }
void* operator new[](size_t size) { return TakeOrThrow(size, Plain); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Take(size, Plain); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Take(size, Plain); }
void* operator new(size_t size, std::align_val_t a) { return TakeOrThrow(size, static_cast<size_t>(a)); }
void* operator new[](size_t size, std::align_val_t a) { return TakeOrThrow(size, static_cast<size_t>(a)); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { Give(p); }

namespace {

const char* const Extensions[] = {".obj", ".stl", ".ply", ".off", ".3ds", ".gltf", ".glb", ".dae", ".x",
                                  ".nff", ".smd", ".ase", ".lwo", ".md5mesh", ".fbx", ".mdl"};

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
}

// A fresh folder for one input, so that nothing outlives the run however it ends.
std::string NewFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/velaro-import-fuzz-XXXXXX";
    Check(mkdtemp(&pattern[0]) != nullptr, "a folder for the file");
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t kinds = sizeof Extensions / sizeof Extensions[0];
    const std::string folder = NewFolder();
    const std::string path = folder + "/model" + Extensions[data[0] % kinds];
    FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr, "the model file is written");
    Check(std::fwrite(data + 1, 1, size - 1, file) == size - 1 && std::fclose(file) == 0, "the model file is written");
    IsolationLimits limits;
    // A hang of the library costs its process, as in the viewer. Every input that ends at all ends
    // within a tenth of a second here, the endless ones never: five seconds keeps that line far from
    // both on a slow or busy machine (the outcome, and so the fuzzer's path, stays the same), and well
    // inside libFuzzer's -timeout of 20 seconds (scripts/fuzz.sh).
    limits.seconds = 5;
    limits.confine = [](int& pipeFd, std::string& why) { return ConfineToReading(pipeFd, why); };
    std::vector<ImportedMesh> meshes;
    size_t bad = 0;
    bool came = false;
    std::string why;
    const IsolatedEnd end = RunIsolated(
        [&path](const SendToParent& send) {
            try {
                ImportResult read;
                ReaderCalls calls;
                // A broken invariant in the importer's process is sent over, to abort here.
                calls.progress = [&send](float done) {
                    if (!(done >= 0.0f && done <= 1.0f)) send(ImportMessage::Error, "broken: progress between 0 and 1");
                };
                calls.refused = [&send](const std::string& name) { send(ImportMessage::Refused, name); };
                if (ReadImportedFile(FileToReadFor(path, ImportSettings()), calls, read))
                    send(ImportMessage::Meshes, PackMeshes(read.meshes, read.badFaces));
                else if (!read.meshes.empty() || read.reason.empty())
                    send(ImportMessage::Error, "broken: a failed import says why and gives nothing");
            } catch (const std::bad_alloc&) {
            }
        },
        [&](ImportMessage kind, const std::string& bytes) {
            if (kind == ImportMessage::Meshes) came = UnpackMeshes(bytes, meshes, bad);
            if (kind == ImportMessage::Refused) Check(!bytes.empty(), "a refused file is named");
            // A broken invariant in the importer's process comes over as an error, to abort here.
            if (kind == ImportMessage::Error) Check(false, bytes.c_str());
        },
        limits, why);
    std::remove(path.c_str());
    rmdir(folder.c_str());
    Check(end != IsolatedEnd::CouldNotStart, "the importer's process starts");
    if (end != IsolatedEnd::Finished || !came) return 0;
    for (const ImportedMesh& mesh : meshes)
        for (uint32_t index : mesh.indices) Check(index < mesh.VertexTotal(), "welded corners name their vertices");
    // The room of an empty store beside the light marker, as start-up hands the importer.
    const size_t faceRoom = MaxItems - MarkerFaces, vertexRoom = MaxItems - MarkerVertices;
    SimplifyToRoom(meshes, faceRoom, vertexRoom);
    size_t faces = 0, vertices = 0;
    for (const ImportedMesh& mesh : meshes) {
        faces += mesh.FaceTotal();
        vertices += mesh.VertexTotal();
    }
    Check(faces <= faceRoom && vertices <= vertexRoom, "the meshes fit in the room");
    std::vector<ImportedMesh> back;
    size_t badBack = 0;
    Check(UnpackMeshes(PackMeshes(meshes, bad), back, badBack) && back.size() == meshes.size() && badBack == bad,
          "the meshes come back whole");
    return 0;
}

