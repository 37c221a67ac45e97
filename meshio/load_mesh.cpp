// Choice of the reader for a file name, and the imported path's console lines.
#include "meshio/load_mesh.h"

#include <cstring>
#include <vector>

#include "mesh/fit.h"
#include "mesh/store.h"
#include "meshio/ascii/ascii_mesh.h"
#include "meshio/import/assimp_mesh.h"
#include "meshio/import/binary_stl.h"
#include "meshio/import/imported_store.h"
#include "meshio/import/mesh_wire.h"
#include "meshio/ascii/text.h"
#include "platform/console.h"
#include "platform/isolated.h"
#include "platform/video.h"

namespace {

// The running percentage of the import, written as the ASCII reader writes its own (the share of
// the work not yet done, one decimal) whenever the shown value changes.
class ImportProgress {
public:
    void Show(float done) {
        const long double left = 100.0L - static_cast<long double>(done) * 100.0L;
        const long tenths = static_cast<long>(left * 10);
        if (tenths == shown_) return;
        shown_ = tenths;
        ConsoleGotoXY(1, ConsoleRow());
        ConsoleWriteReal(left, 4, 1);
        ConsoleWrite(" %");
    }

private:
    long shown_ = -1;
};

// The import, the welding and the simplification run in a process of their own: a library that
// crashes on a hostile file then costs only that process, and the viewer says so.
bool ImportIsolated(const std::string& name, std::vector<ImportedMesh>& meshes, size_t& outside,
                    std::string& reason, bool& ioFailed) {
    const size_t faceRoom = FaceRoom(), vertexRoom = VertexRoom();
    ImportProgress progress;
    bool packed = false, failed = false;
    const bool ran = RunIsolated(
        [&](const SendToParent& send) {
            std::vector<ImportedMesh> read;
            size_t bad = 0;
            std::string why, ioError;
            const auto report = [&send](float done) {
                send('P', std::string(reinterpret_cast<const char*>(&done), sizeof done));
            };
            // A binary STL is read directly, in blocks; every other file goes through the importer.
            const BinaryStlRead direct = ReadBinaryStl(name, read, why, ioError, report);
            if (direct == BinaryStlRead::Stopped) {
                send('M', PackMeshes(read, 0));
                return;
            }
            if (direct == BinaryStlRead::Failed ||
                (direct == BinaryStlRead::NotForThisReader && !ReadImportedFile(name, read, bad, why, ioError, report))) {
                if (!ioError.empty())
                    send('X', ioError);
                else
                    send('E', why);
                return;
            }
            FitMeshesToRoom(read, faceRoom, vertexRoom);
            send('M', PackMeshes(read, bad));
        },
        [&](char kind, const std::string& bytes) {
            if (kind == 'P' && bytes.size() == sizeof(float)) {
                float done = 0;
                std::memcpy(&done, bytes.data(), sizeof done);
                if (done >= 0.0f && done <= 1.0f) progress.Show(done);
            } else if (kind == 'E' || kind == 'X') {
                failed = true;
                ioFailed = kind == 'X';
                reason = bytes;
            } else if (kind == 'M') {
                packed = UnpackMeshes(bytes, meshes, outside);
            }
        },
        reason);
    if (!ran) {
        reason = "the importer failed on it: " + reason;
        return false;
    }
    if (failed) return false;
    if (!packed) {
        reason = "the importer's meshes did not come back whole";
        return false;
    }
    return true;
}

MeshLoad LoadImported(const std::string& name, bool sized, uint8_t colour) {
    MeshLoad load;
    load.imported = true;
    if (GraphicsModeOn()) ConsoleRouteToGraphics();
    ConsoleWrite("Loading : ");
    ConsoleWriteLine(UpperFold(name));
    ConsoleWriteLine(std::string(10, '\xCD'));
    std::vector<ImportedMesh> meshes;
    size_t outside = 0;
    bool ioFailed = false;
    if (!ImportIsolated(name, meshes, outside, load.reason, ioFailed)) {
        ConsoleGotoXY(1, ConsoleRow());
        load.outcome = ioFailed ? MeshLoad::InputOutputError : MeshLoad::Failed;
        return load;
    }
    load.outsideFaces = static_cast<long long>(outside);
    // Deliberate: a mesh to be fitted enters the store at about its final size, so that the store's
    // replacement of exact zeros by 0.0001 stays invisible whatever units the file uses.
    const long double scale = sized ? ScaleToRadius(meshes, BoxSceneRadius) : 0.1L;
    const size_t stored = AppendImportedMeshes(meshes, scale, colour);
    ConsoleGotoXY(1, ConsoleRow());
    ConsoleWriteLine("Ready.");
    if (stored == 0) load.outcome = MeshLoad::NothingRead;
    return load;
}

}  // namespace

MeshLoad LoadMeshFile(const std::string& name, bool sized, uint8_t colour) {
    if (IsImportedFormat(name)) return LoadImported(name, sized, colour);
    MeshLoad load;
    const int vertices = VertexCount, faces = FaceCount;
    LoadAsciiMesh(name, 0.1f, 0.1f, 0.1f, colour);
    if (VertexCount == vertices && FaceCount == faces) load.outcome = MeshLoad::NothingRead;
    load.outsideFaces = LastAsciiMeshDrops.outside;
    load.droppedVertices = LastAsciiMeshDrops.vertices;
    load.droppedFaces = LastAsciiMeshDrops.faces;
    return load;
}
