// What the importer's process costs: the binary STL of a million triangles read, welded,
// simplified to the tables' room and sent back, in a plain child process (no limits, no
// confinement) and in a confined, limited forked one; then the viewer's own work for it (the direct
// reader) in a forked child and in the importer's fresh program, confined by the kernel, as the
// viewer runs it. The whole program's run from the command to the first picture is
// bench/isolation_cost.sh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "mesh/store.h"
#include "meshio/import/assimp_mesh.h"
#include "meshio/import/import_work.h"
#include "meshio/reader_choice.h"
#include "meshio/import/imported_store.h"
#include "meshio/import/mesh_wire.h"
#include "meshio/load_mesh.h"
#include "sandbox/confinement.h"
#include "sandbox/importer_process.h"
#include "sandbox/isolated.h"
#include "system/machine_memory.h"
#include "system/model_file.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

const std::string& StlFile() {
    static const std::string path = [] {
        char pattern[] = "/tmp/velaro-isolation-bench-XXXXXX";
        const std::string dir = mkdtemp(pattern);
        const std::string file = dir + "/torus.stl";
        std::ofstream(file, std::ios::binary) << BinaryStl("torus", FineTorus(1000, 500));
        std::atexit([] {
            std::remove(StlFile().c_str());
            std::remove(StlFile().substr(0, StlFile().rfind('/')).c_str());
        });
        return file;
    }();
    return path;
}

void Import(benchmark::State& state, bool confined) {
    const std::string& file = StlFile();
    for (auto _ : state) {
        IsolationLimits limits;
        if (confined) {
            limits.addressSpace = MappedAddressSpace() + ImportAddressSpace(50000084, PhysicalMemory());
            limits.seconds = DefaultImportSeconds(50000084);
            limits.confine = [](int& pipeFd, std::string& why) { return ConfineToReading(pipeFd, why); };
        }
        std::vector<ImportedMesh> meshes;
        size_t bad = 0;
        std::string reason;
        const IsolatedEnd end = RunIsolated(
            [&](const SendToParent& send) {
                ImportResult read;
                const ReaderCalls calls{nullptr, [](const std::string&) {}};
                if (!ReadImportedFile(FileToReadFor(file, ImportSettings()), calls, read)) return;
                SimplifyToRoom(read.meshes, MaxItems - MarkerFaces, MaxItems - MarkerVertices);
                send(ImportMessage::Meshes, PackMeshes(read.meshes, read.badFaces));
            },
            [&](ImportMessage kind, const std::string& bytes) {
                if (kind == ImportMessage::Meshes) UnpackMeshes(bytes, meshes, bad);
            },
            limits, reason);
        if (end != IsolatedEnd::Finished || meshes.empty()) state.SkipWithError(("import failed: " + reason).c_str());
    }
}

// The viewer's work for the file: forked (as before the importer had a program of its own) or in
// the fresh program, handed the model and its folder.
void ViewersImport(benchmark::State& state, bool program) {
    ImportRequest request;
    request.file = FileToReadFor(StlFile(), ImportSettings());
    request.direct = DirectReader::Stl;
    request.faceRoom = MaxItems - MarkerFaces;
    request.vertexRoom = MaxItems - MarkerVertices;
    for (auto _ : state) {
        ModelFile model;
        if (!OpenModelFile(request.file.name, model)) state.SkipWithError("the model does not open");
        IsolationLimits limits;
        limits.addressSpace = MappedAddressSpace() + ImportAddressSpace(model.stored, PhysicalMemory());
        limits.seconds = DefaultImportSeconds(model.stored);
        if (program) {
            limits.program = {ImporterProgram(true), RequestArguments(request), {model.fd, model.folderFd}};
        } else {
            limits.confine = [](int& pipeFd, std::string& why) { return ConfineToReading(pipeFd, why); };
        }
        std::vector<ImportedMesh> meshes;
        size_t bad = 0;
        std::string reason;
        const IsolatedEnd end = RunIsolated(
            [&request](const SendToParent& send) { ImportForViewer(request, send, ReadImportedFile); },
                                            [&](ImportMessage kind, const std::string& bytes) {
                                                if (kind == ImportMessage::Meshes) UnpackMeshes(bytes, meshes, bad);
                                            },
                                            limits, reason);
        CloseModelFile(model);
        if (end != IsolatedEnd::Finished || meshes.empty()) state.SkipWithError(("import failed: " + reason).c_str());
    }
}

void PlainChild(benchmark::State& state) { Import(state, false); }
void ConfinedAndLimitedChild(benchmark::State& state) { Import(state, true); }

BENCHMARK(PlainChild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ConfinedAndLimitedChild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
void ForkedChildOfTheViewer(benchmark::State& state) { ViewersImport(state, false); }
void FreshProgram(benchmark::State& state) { ViewersImport(state, true); }
BENCHMARK(ForkedChildOfTheViewer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(FreshProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
