// Speed of the stages of the import path on a torus of a million triangles stored as separate
// triangles (as a binary STL holds them): welding, the simplification to the tables' room, and the
// importer's own reading of the binary STL file, and the direct reader's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "meshio/import/assimp_mesh.h"
#include "meshio/reader_choice.h"
#include "meshio/import/binary_stl.h"
#include "mesh/imported_mesh.h"
#include "meshio/import/simplify.h"
#include "mesh/weld.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

// The torus as a triangle soup: three vertices of its own for every triangle.
struct Soup {
    std::vector<float> positions;
    std::vector<uint32_t> indices;
    Soup() {
        const AscMesh torus = FineTorus(1000, 500);
        for (const AscTriangle& f : torus.faces)
            for (int corner : {f.a, f.b, f.c}) {
                const AscPoint& v = torus.vertices[corner];
                positions.insert(positions.end(), {float(v.x), float(v.y), float(v.z)});
                indices.push_back(static_cast<uint32_t>(indices.size()));
            }
    }
};

const Soup& TheSoup() {
    static const Soup soup;
    return soup;
}

const ImportedMesh& Welded() {
    static const ImportedMesh mesh = [] {
        std::vector<float> positions = TheSoup().positions;
        std::vector<uint32_t> indices = TheSoup().indices;
        ImportedMesh m;
        WeldTriangles(positions.data(), positions.size() / 3, indices, m);
        return m;
    }();
    return mesh;
}

void WeldMillionTriangles(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<float> positions = TheSoup().positions;
        std::vector<uint32_t> indices = TheSoup().indices;
        ImportedMesh mesh;
        state.ResumeTiming();
        WeldTriangles(positions.data(), positions.size() / 3, indices, mesh);
        benchmark::DoNotOptimize(mesh.indices.data());
    }
}
BENCHMARK(WeldMillionTriangles)->Unit(benchmark::kMillisecond);

void SimplifyMillionTriangles(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ImportedMesh mesh = Welded();
        state.ResumeTiming();
        SimplifyToFit(mesh, 3199, 3198);
        benchmark::DoNotOptimize(mesh.indices.data());
    }
}
BENCHMARK(SimplifyMillionTriangles)->Unit(benchmark::kMillisecond);

void ImportMillionTriangleStl(benchmark::State& state) {
    char pattern[] = "/tmp/velaro-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string path = dir + "/torus.stl";
    {
        std::ofstream out(path, std::ios::binary);
        out << BinaryStl("FineTorus", FineTorus(1000, 500));
    }
    for (auto _ : state) {
        ImportResult read;
        if (!ReadImportedFile(FileToReadFor(path, ImportSettings()), ReaderCalls(), read))
            state.SkipWithError(read.reason.c_str());
        benchmark::DoNotOptimize(read.meshes.data());
    }
    unlink(path.c_str());
    rmdir(dir.c_str());
}
BENCHMARK(ImportMillionTriangleStl)->Unit(benchmark::kMillisecond);

// The same file through the direct binary STL reader, welding included.
void ReadMillionTriangleStlDirectly(benchmark::State& state) {
    char pattern[] = "/tmp/velaro-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string path = dir + "/torus.stl";
    {
        std::ofstream out(path, std::ios::binary);
        out << BinaryStl("FineTorus", FineTorus(1000, 500));
    }
    for (auto _ : state) {
        ImportResult read;
        if (ReadBinaryStl(FileToReadFor(path, ImportSettings()), ReaderCalls(), read) != DirectRead::Read)
            state.SkipWithError(read.reason.c_str());
        benchmark::DoNotOptimize(read.meshes.data());
    }
    unlink(path.c_str());
    rmdir(dir.c_str());
}
BENCHMARK(ReadMillionTriangleStlDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
