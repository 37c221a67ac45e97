// libFuzzer target over the real import path: the first byte picks a format, the rest is written
// to a file of that extension in a folder of its own, which the importer reads through the same
// file access as the viewer's importer process (only the model's folder and below), then the
// meshes are welded, shared out and simplified to the tables' room, packed and unpacked as between
// the processes. It runs in the fuzzer's own process, so that the importer's paths give their
// coverage back; the process of its own, its limits and its confinement are the tests' (a child
// process's coverage never reaches the fuzzer). Any broken invariant aborts.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "meshio/import/assimp_mesh.h"
#include "meshio/import/imported_store.h"
#include "meshio/import/mesh_wire.h"

namespace {

const char* const Extensions[] = {".obj", ".stl", ".ply", ".off", ".3ds", ".gltf", ".glb", ".dae", ".x",
                                  ".nff", ".smd", ".ase", ".lwo", ".md5mesh", ".fbx", ".mdl"};

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
}

const std::string& Folder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/velaro-import-fuzz-XXXXXX";
        Check(mkdtemp(&pattern[0]) != nullptr, "a folder for the files");
        return pattern;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t kinds = sizeof Extensions / sizeof Extensions[0];
    const std::string path = Folder() + "/model" + Extensions[data[0] % kinds];
    FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr, "the model file is written");
    Check(std::fwrite(data + 1, 1, size - 1, file) == size - 1 && std::fclose(file) == 0, "the model file is written");
    std::vector<ImportedMesh> meshes;
    size_t bad = 0;
    std::string reason, ioError;
    std::vector<std::string> refused;
    const bool read = ReadImportedFile(path, meshes, bad, reason, ioError, [](float done) {
        Check(done >= 0.0f && done <= 1.0f, "progress between 0 and 1");
    }, [&refused](const std::string& name) { refused.push_back(name); });
    std::remove(path.c_str());
    if (!read) {
        Check(meshes.empty() && !reason.empty(), "a failed import says why and gives nothing");
        return 0;
    }
    for (const ImportedMesh& mesh : meshes)
        for (uint32_t index : mesh.indices) Check(index < mesh.VertexTotal(), "welded corners name their vertices");
    FitMeshesToRoom(meshes, 3199, 3198);
    size_t faces = 0, vertices = 0;
    for (const ImportedMesh& mesh : meshes) {
        faces += mesh.FaceTotal();
        vertices += mesh.VertexTotal();
    }
    Check(faces <= 3199 && vertices <= 3198, "the meshes fit in the room");
    std::vector<ImportedMesh> back;
    size_t badBack = 0;
    Check(UnpackMeshes(PackMeshes(meshes, bad), back, badBack) && back.size() == meshes.size() && badBack == bad,
          "the meshes come back whole");
    return 0;
}
