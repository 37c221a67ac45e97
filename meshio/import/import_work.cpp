// The importer's work, wherever it runs: the importer's program, or its module in the page's worker.
#include "meshio/import/import_work.h"

#include <cstdint>
#include <new>

#include "meshio/import/direct_readers.h"
#include "meshio/import/imported_store.h"
#include "meshio/import/mesh_wire.h"
#include "meshio/import/reader_results.h"

void ImportForViewer(const ImportRequest& request, const SendToParent& send, WholeFileReader wholeFile) {
    try {
        ReaderCalls calls;
        calls.progress = [&send](float done) { send(ImportMessage::Progress, ProgressBytes(done)); };
        calls.refused = [&send](const std::string& file) { send(ImportMessage::Refused, file.substr(0, MaxOtherMessage)); };
        ImportResult read;
        // The formats with a reader of their own are read directly, in blocks; every other file, and
        // every file those readers leave, goes through the importer.
        const DirectRead direct = ReadDirectly(request.direct, request.file, calls, read);
        if (direct == DirectRead::Stopped) {
            send(ImportMessage::Meshes, PackMeshes(read.meshes, 0));
            return;
        }
        if (direct == DirectRead::NotForThisReader && wholeFile == nullptr) {
            send(ImportMessage::NotDirect, "");
            return;
        }
        const bool imported = direct == DirectRead::Read ||
                              (direct == DirectRead::NotForThisReader && wholeFile(request.file, calls, read));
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
