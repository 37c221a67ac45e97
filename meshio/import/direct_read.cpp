// The steps after reading that the direct readers share with the importer's path.
#include "meshio/import/direct_read.h"

#include <memory>
#include <new>

#include "meshio/import/reader_results.h"
#include "meshio/import/input_closer.h"
#include "mesh/sound_coordinates.h"
#include "system/text_window.h"
#include "mesh/up_axis.h"
#include "mesh/winding.h"

// Runs a text parse over an opened file and brings the meshes it yields to their final form.
// ReadTextFile clears result, checks the size, parses through a TextWindow and, on a sound Read,
// passes the meshes to FinishReadMeshes, which moves them into result. What the window noticed is
// asked only after the parse and can still overturn its outcome.
void FinishReadMeshes(std::vector<ReadMesh>& read, UpAxis up, ImportResult& result) {
    OtherPrimitives& others = result.others;
    for (const ReadMesh& r : read) {
        // Counted before the moves below, and for meshes about to be dropped too: 12 triangles
        // welded to 10 add 2 here and 10 in the last loop, 12 faces in all.
        others.faces += r.triangles - r.mesh.FaceTotal();
        others.facesWithoutArea += r.triangles - r.mesh.FaceTotal();
    }
    for (ReadMesh& r : read) {
        if (r.mesh.indices.empty()) continue;
        r.mesh.name = ShownMeshName(r.mesh.name);
        result.meshes.push_back(std::move(r.mesh));
    }
    read.clear();
    for (ImportedMesh& mesh : result.meshes) {
        TurnPartsOutward(mesh);
        StandForTheView(up, mesh);
        others.faces += mesh.FaceTotal();
        others.facesWithoutArea += FacesWithoutArea(mesh);
    }
}

DirectRead ReadTextFile(const FileToRead& file, const ReaderCalls& calls, uint64_t smallest, uint64_t largest,
                        const TextParse& parse, ImportResult& result, bool binary) {
    result = ImportResult();
    const std::unique_ptr<InputFile, InputCloser> input(OpenInputFile(file.name));
    if (input == nullptr) return DirectRead::NotForThisReader;
    const uint64_t size = InputFileSize(input.get());
    if (size < smallest || size > largest) return DirectRead::NotForThisReader;
    TextWindow window(input.get(), size);
    DirectRead outcome = DirectRead::NotForThisReader;
    try {
        if (calls.progress) calls.progress(0.0f);
        std::vector<ReadMesh> read;
        bool sound = true;
        outcome = parse(window, read, sound);
        if (outcome == DirectRead::Read && !sound) {
            result.reason = UnsoundCoordinates;
            outcome = DirectRead::Failed;
        } else if (outcome == DirectRead::Read) {
            FinishReadMeshes(read, file.Up(), result);
            if (calls.progress) calls.progress(1.0f);
        }
    } catch (const LeaveToImporter&) {
        outcome = DirectRead::NotForThisReader;
    } catch (const std::bad_alloc&) {
        result = ImportResult();
        result.reason = NotEnoughMemoryToImport;
        return DirectRead::Failed;
    }
    std::string why;
    // A failed read outranks whatever the parse made of the text it did get, so the result is
    // replaced by the error.
    if (window.Failed(why)) {
        result = ImportResult();
        result.ioError = file.name + ": " + why;
        result.reason = "input/output error: " + result.ioError;
        return DirectRead::Failed;
    }
    if (window.HeldNul() && !binary) outcome = DirectRead::NotForThisReader;
    // FinishReadMeshes may already have filled result when a NUL byte turns Read into
    // NotForThisReader, so it is emptied here for the next reader.
    if (outcome == DirectRead::NotForThisReader || outcome == DirectRead::Stopped) result = ImportResult();
    return outcome;
}
