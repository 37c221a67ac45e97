// Speed of the mesh reader on generated 3D Studio ASCII files: a typical file of about 70 MB (most of
// it beyond the tables' capacity) and the console's two worst cases, every line an object line and
// every line exactly 40 characters; `wc -l` on the typical file measured in the same run for scale.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "mesh/store.h"
#include "meshio/ascii/ascii_mesh.h"
#include "machine/console.h"
#include "frontends/script/headless_session.h"
#include "machine/video.h"
#include "tools/asc_writer.h"
#include "tools/sample_shapes.h"

namespace {

constexpr size_t TargetBytes = 70u * 1000 * 1000;

struct BigFile {
    std::string dir, path;
    size_t size = 0;
    BigFile() : BigFile(nullptr) {}
    // A file of the same line repeated to the target size.
    explicit BigFile(const char* line) {
        char pattern[] = "/tmp/velaro-bench-XXXXXX";
        dir = mkdtemp(pattern);
        path = dir + "/big.asc";
        if (line != nullptr) {
            std::string block;
            while (block.size() < (1u << 20)) block += line;
            std::ofstream out(path, std::ios::binary);
            for (; size < TargetBytes; size += block.size()) out << block;
            return;
        }
        // Whole objects in the exporter's paged layout, both label forms, until the target size.
        const AscMesh torus = Torus(190, 65, 32, 16);
        std::ofstream out(path, std::ios::binary);
        for (int n = 0; size < TargetBytes; ++n) {
            AscWriter writer(true);
            if (n == 0) writer.AmbientLight();
            writer.Object("Torus" + std::to_string(n), torus, n % 2 ? AscLabels::Joined : AscLabels::Spaced,
                          "r200g120b40a0");
            const std::string text = writer.Finish();
            out << text;
            size += text.size();
        }
    }
    ~BigFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const BigFile& File() {
    static const BigFile file;
    return file;
}

// Every line starts an object: each one ends a console line (a scroll and a log line).
const BigFile& ObjectLinesFile() {
    static const BigFile file("Named object: \"Box01\"\r\n");
    return file;
}

// Lines of exactly 40 characters: the byte count passes a multiple of ten at every line, so the
// percentage is written after every line.
const BigFile& FortyCharacterFile() {
    static const BigFile file("Comment line of exactly forty characters\r\n");
    return file;
}

// The console as the viewer has it while loading: over the (headless) graphics screen. Its log
// mirror on standard output goes to /dev/null for the benchmark.
void ViewerConsole() {
    static bool done = false;
    if (done) return;
    done = true;
    EngineDefaults();
    velaroINIT();
    StartHeadlessSession(true);
}

class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

// Loads the file with the console over the graphics screen, its log going to /dev/null.
void LoadRepeatedly(benchmark::State& state, const BigFile& file) {
    ViewerConsole();
    for (auto _ : state) {
        ClearMesh();
        QuietStdout quiet;
        LoadAsciiMesh(file.path, 0.1f, 0.1f, 0.1f, 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size));
    state.counters["MB"] = static_cast<double>(file.size) / 1e6;
}

void BM_LoadAsciiMesh(benchmark::State& state) {
    LoadRepeatedly(state, File());
    if (VertexCount != MaxItems || FaceCount != MaxItems) state.SkipWithError("the tables did not fill up");
}
BENCHMARK(BM_LoadAsciiMesh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_LoadObjectLinesOnly(benchmark::State& state) { LoadRepeatedly(state, ObjectLinesFile()); }
BENCHMARK(BM_LoadObjectLinesOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_LoadFortyCharacterLines(benchmark::State& state) { LoadRepeatedly(state, FortyCharacterFile()); }
BENCHMARK(BM_LoadFortyCharacterLines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// `wc -l` on the same file, as a process of its own (its start-up included, about a millisecond).
void BM_WcLines(benchmark::State& state) {
    const BigFile& file = File();
    const std::string command = "wc -l < '" + file.path + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("wc -l failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size));
}
BENCHMARK(BM_WcLines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
