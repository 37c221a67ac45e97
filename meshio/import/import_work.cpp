// The importer's work, wherever it runs: the importer's program, or the page's frame.
#include "meshio/import/import_work.h"

#include <cstdint>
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

bool Axis(const std::string& text, UpAxis& up) {
    size_t n = 0;
    if (!Count(text, n) || n > static_cast<size_t>(UpAxis::MinusZ)) return false;
    up = static_cast<UpAxis>(n);
    return true;
}

std::string AxisText(UpAxis up) { return std::to_string(static_cast<int>(up)); }

}  // namespace

std::vector<std::string> RequestArguments(const ImportRequest& request) {
    const FileToRead& file = request.file;
    return {AxisText(file.settings.up),
            AxisText(file.formatUp),
            file.fileNamesUp ? "1" : "0",
            request.direct ? "1" : "0",
            std::to_string(request.faceRoom),
            std::to_string(request.vertexRoom),
            file.name};
}

bool RequestFromArguments(const std::vector<std::string>& args, ImportRequest& request) {
    FileToRead& file = request.file;
    if (args.size() != 7 || !Axis(args[0], file.settings.up) || !Axis(args[1], file.formatUp) ||
        (args[2] != "0" && args[2] != "1") || (args[3] != "0" && args[3] != "1") ||
        !Count(args[4], request.faceRoom) || !Count(args[5], request.vertexRoom) || args[6].empty())
        return false;
    file.fileNamesUp = args[2] == "1";
    request.direct = args[3] == "1";
    file.name = args[6];
    return true;
}

void ImportForViewer(const ImportRequest& request, const SendToParent& send) {
    try {
        ReaderCalls calls;
        calls.progress = [&send](float done) { send(ImportMessage::Progress, ProgressBytes(done)); };
        calls.refused = [&send](const std::string& file) { send(ImportMessage::Refused, file.substr(0, MaxOtherMessage)); };
        ImportResult read;
        // A binary STL is read directly, in blocks; every other file goes through the importer.
        const BinaryStlRead direct =
            request.direct ? ReadBinaryStl(request.file, calls, read) : BinaryStlRead::NotForThisReader;
        if (direct == BinaryStlRead::Stopped) {
            send(ImportMessage::Meshes, PackMeshes(read.meshes, 0));
            return;
        }
        const bool imported = direct == BinaryStlRead::Read ||
                              (direct == BinaryStlRead::NotForThisReader && ReadImportedFile(request.file, calls, read));
        const OtherPrimitives& o = read.others;
        // The file's own up axis: what it states, else its format's (the viewer's F4 turns from it).
        const UpAxis own = read.fileUp != UpAxis::File ? read.fileUp : request.file.formatUp;
        send(ImportMessage::Others,
             CountsBytes({o.points, o.lines, o.faces, o.facesWithoutArea, static_cast<uint64_t>(own)}));
        if (!imported) {
            if (!read.ioError.empty())
                send(ImportMessage::InputOutput, read.ioError.substr(0, MaxOtherMessage));
            else if (read.reason == NotEnoughMemoryToImport)
                send(ImportMessage::OutOfMemory, "");
            else
                send(ImportMessage::Error, read.reason.substr(0, MaxOtherMessage));
            return;
        }
        SimplifyToRoom(read.meshes, request.faceRoom, request.vertexRoom);
        send(ImportMessage::Meshes, PackMeshes(read.meshes, read.badFaces));
    } catch (const std::bad_alloc&) {
        send(ImportMessage::OutOfMemory, "");
    }
}
