// The importer's work, wherever it runs: the importer's program, or the page's frame.
#include "meshio/import/import_work.h"

#include <new>

#include "meshio/import/assimp_mesh.h"
#include "meshio/import/binary_stl.h"
#include "meshio/import/imported_store.h"
#include "meshio/import/mesh_wire.h"

namespace {

bool Count(const std::string& text, size_t& value) {
    if (text.empty() || text.size() > 10) return false;
    size_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    value = n;
    return true;
}

}  // namespace

std::vector<std::string> RequestArguments(const ImportRequest& request) {
    return {std::to_string(static_cast<int>(request.up)), std::to_string(request.faceRoom),
            std::to_string(request.vertexRoom), request.name};
}

bool RequestFromArguments(const std::vector<std::string>& args, ImportRequest& request) {
    size_t up = 0;
    if (args.size() != 4 || !Count(args[0], up) || up > static_cast<size_t>(UpAxis::MinusZ) ||
        !Count(args[1], request.faceRoom) || !Count(args[2], request.vertexRoom) || args[3].empty())
        return false;
    request.up = static_cast<UpAxis>(up);
    request.name = args[3];
    return true;
}

void ImportForViewer(const ImportRequest& request, const SendToParent& send) {
    try {
        std::vector<ImportedMesh> read;
        size_t bad = 0;
        std::string why, ioError;
        const auto report = [&send](float done) { send(ImportMessage::Progress, ProgressBytes(done)); };
        const auto refused = [&send](const std::string& file) {
            send(ImportMessage::Refused, file.substr(0, MaxOtherMessage));
        };
        OtherPrimitives met;
        // A binary STL is read directly, in blocks; every other file goes through the importer.
        const BinaryStlRead direct = ReadBinaryStl(request.name, read, why, ioError, report, request.up);
        if (direct == BinaryStlRead::Stopped) {
            send(ImportMessage::Meshes, PackMeshes(read, 0));
            return;
        }
        const bool imported = direct == BinaryStlRead::Read ||
                              (direct == BinaryStlRead::NotForThisReader &&
                               ReadImportedFile(request.name, read, bad, why, ioError, report, request.up, &met, refused));
        send(ImportMessage::Others, CountsBytes(met.points, met.lines));
        if (!imported) {
            if (!ioError.empty())
                send(ImportMessage::InputOutput, ioError.substr(0, MaxOtherMessage));
            else if (why == NotEnoughMemoryToImport)
                send(ImportMessage::OutOfMemory, "");
            else
                send(ImportMessage::Error, why.substr(0, MaxOtherMessage));
            return;
        }
        SimplifyToRoom(read, request.faceRoom, request.vertexRoom);
        send(ImportMessage::Meshes, PackMeshes(read, bad));
    } catch (const std::bad_alloc&) {
        send(ImportMessage::OutOfMemory, "");
    }
}
