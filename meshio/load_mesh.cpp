// Choice of the reader and of the fit for a file name, the imported path's isolation, and the note
// about a file that held no mesh.
#include "meshio/load_mesh.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "mesh/fit.h"
#include "mesh/store.h"
#include "meshio/ascii/ascii_mesh.h"
#include "meshio/ascii/load_console.h"
#include "meshio/ascii/text.h"
#include "meshio/file_kind.h"
#include "meshio/missing_files.h"
#include "meshio/import/assimp_mesh.h"
#include "meshio/import/binary_stl.h"
#include "meshio/import_here.h"
#include "meshio/import/imported_store.h"
#include "meshio/import/mesh_wire.h"
#include "mesh/up_axis.h"
#include "meshio/reader_choice.h"
#include "sandbox/import_message.h"
#include "sandbox/importer_process.h"
#include "system/files.h"
#include "system/model_file.h"
#include "sandbox/isolated.h"
#include "system/machine_memory.h"
#include "system/termination_signals.h"

unsigned DefaultImportSeconds(unsigned long long fileBytes) {
    const unsigned long long megabytes = fileBytes / 1000000 + (fileBytes % 1000000 != 0 ? 1 : 0);
    const unsigned long long seconds = megabytes > ImportSecondsCeiling ? ImportSecondsCeiling : 30 + 3 * megabytes;
    return seconds > ImportSecondsCeiling ? ImportSecondsCeiling : static_cast<unsigned>(seconds);
}

unsigned long long ImportAddressSpace(unsigned long long fileBytes, unsigned long long machineMemory) {
    constexpr unsigned long long Floor = 512ull << 20;
    unsigned long long budget = fileBytes > ImportMemoryCeiling / 16 ? ImportMemoryCeiling : 16 * fileBytes;
    if (machineMemory > 0 && budget > machineMemory / 4 * 3) budget = machineMemory / 4 * 3;
    return budget < Floor ? Floor : budget;
}

namespace {

// The running percentage of the import: the share done, one decimal, written whenever it has grown.
// The import's steps each report their own share; a step that starts again from nothing is not
// shown as progress lost.
class ImportProgress {
public:
    void Show(float done) {
        const long tenths = static_cast<long>(static_cast<long double>(done) * 1000.0L);
        if (tenths <= shown_) return;
        shown_ = tenths;
        WriteImportProgress(tenths / 10.0L);
    }

private:
    long shown_ = -1;
};

constexpr unsigned long long MiB = 1ull << 20;

// The ASCII reader's stop, asked between its blocks: the importer's time limit (the seconds asked,
// or those the file's stored bytes give), on the clock, and the caller's stop check a few times a
// second, so that Escape and the close button end the viewer while a huge file is read. `seconds`
// is set to the limit once it has been reached.
AsciiReadStop AsciiReadingStop(const ImportSettings& settings, ImportStopCheck stopWanted, unsigned& seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    Clock::time_point asked = started;
    seconds = 0;
    const unsigned secondsAsked = settings.seconds;
    return [started, asked, secondsAsked, stopWanted, &seconds](std::uint64_t stored) mutable {
        const unsigned limit = secondsAsked > 0 ? secondsAsked : DefaultImportSeconds(stored);
        const Clock::time_point now = Clock::now();
        if (now - started >= std::chrono::seconds(limit)) {
            seconds = limit;
            return true;
        }
        if (stopWanted == nullptr || now - asked < std::chrono::milliseconds(50)) return false;
        asked = now;
        return stopWanted();
    };
}

// The import, the welding and the simplification run in a program of their own, confined by the
// kernel and limited: a library that crashes, hangs or runs away on a hostile file then costs only
// that process, and the viewer says so. The model is opened here once and handed over with its
// folder; the limits follow the bytes it really occupies.
bool ImportIsolated(const FileToRead& file, FormatReader reader, ImportStopCheck stopWanted,
                    std::vector<ImportedMesh>& meshes, size_t& outside, OtherPrimitives& others, MeshLoad& load) {
    std::string& reason = load.reason;
    ModelFile model;
    if (!OpenModelFile(file.name, model)) {
        // It was there a moment ago (MeshFileFound): what the system says now is an input/output error.
        load.outcome = MeshLoad::InputOutputError;
        reason = file.name + ": " + (model.error != 0 ? std::strerror(model.error) : "not a regular file");
        return false;
    }
    ImportRequest request;
    request.file = file;
    load.filePath = model.path;
    load.fileBytes = model.bytes;
    if (file.settings.chooseUp != nullptr)
        request.file.settings.up = file.settings.chooseUp(model.path, model.bytes, file.settings.up);
    load.readUp = request.file.settings.up;
    request.direct = DirectReaderOf(reader);
    request.faceRoom = FaceRoom();
    request.vertexRoom = VertexRoom();
    const unsigned long long budget = ImportAddressSpace(model.stored, file.settings.machineMemory);
    IsolationLimits limits;
    limits.addressSpace = MappedAddressSpace() + budget;
    limits.seconds = file.settings.seconds > 0 ? file.settings.seconds : DefaultImportSeconds(model.stored);
    // A close request always stops the import; the caller's check is asked on a clock too.
    limits.stopWanted = [stopWanted] { return (stopWanted != nullptr && stopWanted()) || CloseRequested(); };
    limits.watch = stopWanted != nullptr;
    const std::string tooLarge = "the importer needed more than " + std::to_string(budget / MiB) + " MB";
    ImportProgress progress;
    bool packed = false, failed = false, notDirect = false;
    IsolatedEnd end = IsolatedEnd::Finished;
    const MessageHandler onMessage = [&](ImportMessage kind, const std::string& message) {
        float done = 0;
        uint64_t counts[CountsInMessage] = {};
        switch (kind) {
            case ImportMessage::Progress:
                if (ProgressFromBytes(message, done)) progress.Show(done);
                break;
            case ImportMessage::Error:
            case ImportMessage::InputOutput:
            case ImportMessage::OutOfMemory:
                failed = true;
                load.outcome = kind == ImportMessage::InputOutput ? MeshLoad::InputOutputError : MeshLoad::Failed;
                reason = kind == ImportMessage::OutOfMemory ? tooLarge : message;
                break;
            case ImportMessage::Refused:
                if (load.refused.size() < 100) load.refused.push_back(message);
                break;
            case ImportMessage::Others:
                if (CountsFromBytes(message, counts)) {
                    others.points = static_cast<size_t>(counts[0]);
                    others.lines = static_cast<size_t>(counts[1]);
                    others.faces = static_cast<size_t>(counts[2]);
                    others.facesWithoutArea = static_cast<size_t>(counts[3]);
                    if (counts[4] > static_cast<uint64_t>(UpAxis::File) &&
                        counts[4] <= static_cast<uint64_t>(UpAxis::MinusZ))
                        load.ownUp = static_cast<UpAxis>(counts[4]);
                }
                break;
            case ImportMessage::Meshes: packed = UnpackMeshes(message, meshes, outside); break;
            case ImportMessage::NotDirect: notDirect = true; break;
            case ImportMessage::ConfineFailed: break;  // taken by the process's own watch
        }
    };
    // A format with a direct reader goes to the program without assimp; a file its readers leave
    // (its only message then) goes again, from the start, to the program with assimp. The model's
    // descriptor is read at offsets of its own, so the second program reads it whole.
    for (bool direct = request.direct != DirectReader::None;; direct = false) {
        if (model.folderFd >= 0) {
            limits.program.path = ImporterProgram(direct);
            limits.program.args = RequestArguments(request);
            limits.program.descriptors = {model.fd, model.folderFd};
            if (limits.program.path.empty()) {
                CloseModelFile(model);
                load.outcome = MeshLoad::NoProcess;
                reason = std::string("the importer's program (lib/velaro/") +
                         (direct ? "velaro-import-direct" : "velaro-import") + ") is not beside the viewer";
                return false;
            }
        }
        packed = failed = notDirect = false;
        end = RunIsolated(ImportWorkHere(request), onMessage, limits, reason);
        if (!direct || !notDirect || end != IsolatedEnd::Finished) break;
        request.direct = DirectReader::None;  // the direct readers have had their look
    }
    CloseModelFile(model);
    switch (end) {
        case IsolatedEnd::Finished: break;
        case IsolatedEnd::Stopped: load.outcome = MeshLoad::Stopped; return false;
        case IsolatedEnd::CouldNotStart: load.outcome = MeshLoad::NoProcess; return false;
        case IsolatedEnd::OutOfTime:
            load.outcome = MeshLoad::Failed;
            reason = "the importer gave up after " + std::to_string(limits.seconds) + " s";
            return false;
        case IsolatedEnd::Failed:
            load.outcome = MeshLoad::Failed;
            // A crash after the memory ran out is that: the limit was reached.
            if (!failed) reason = "the importer failed on it: " + reason;
            return false;
    }
    if (failed) return false;
    if (!packed) {
        load.outcome = MeshLoad::Failed;
        reason = "the importer's meshes did not come back whole";
        return false;
    }
    return true;
}

// "70,051": thousands set apart, as a person reads a count.
std::string Grouped(size_t n) {
    std::string digits = std::to_string(n);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

// What a file without faces held: "only points (N) and no faces", "only lines (N) ...", both.
std::string WhatItHolds(const OtherPrimitives& others) {
    if (others.points == 0 && others.lines == 0) return "";
    std::string text = "only ";
    if (others.points > 0) text += "points (" + Grouped(others.points) + ")";
    if (others.points > 0 && others.lines > 0) text += " and ";
    if (others.lines > 0) text += "lines (" + Grouped(others.lines) + ")";
    return text + " and no faces";
}

// Turns the vertices first..VertexCount of the store (1-based) as the up axis says.
void TurnStoredVertices(int first, UpAxis up) {
    if (up == UpAxis::File || up == UpAxis::MinusZ) return;  // as read, to the bit
    for (int v = first; v <= VertexCount; ++v) {
        Vertex& vertex = VertexTable[v - 1];
        float p[3] = {vertex.x, vertex.y, vertex.z};
        TurnUp(up, p, 1);
        vertex = Vertex{p[0], p[1], p[2]};
    }
}

MeshLoad LoadImported(const FileToRead& file, FormatReader reader, bool sized, uint8_t colour,
                      ImportStopCheck stopWanted) {
    MeshLoad load;
    load.imported = true;
    WriteLoadingLines(file.name);
    std::vector<ImportedMesh> meshes;
    size_t outside = 0;
    OtherPrimitives others;
    const bool imported = ImportIsolated(file, reader, stopWanted, meshes, outside, others, load);
    // The percentage goes, whatever the import gave: the lines after it start on an empty row.
    ClearProgressLine();
    if (!imported) return load;
    load.outsideFaces = static_cast<long long>(outside);
    // Deliberate: a mesh to be fitted enters the store at about its final size, so that the store's
    // replacement of exact zeros by 0.0001 stays invisible whatever units the file uses.
    const long double scale = sized ? ScaleToRadius(meshes, BoxSceneRadius) : 0.1L;
    // Faces that all lack area show nothing (a sphere of radius 0): the file is said to hold no mesh.
    const bool noArea = others.faces > 0 && others.facesWithoutArea == others.faces;
    const size_t stored = noArea ? 0 : AppendImportedMeshes(meshes, scale, colour);
    EndPercentage();
    WriteReady();
    if (stored == 0) {
        load.outcome = MeshLoad::NothingRead;
        load.holds = noArea ? "all of its faces have no area" : WhatItHolds(others);
    }
    return load;
}

// What is worth saying about a file that held no mesh: that it is empty, or what it looks like unless
// its name says so already (and which name would read it, when the importer reads that format).
std::string NoMeshNote(const std::string& name) {
    const FileKind kind = GuessFileKind(name);
    if (kind.what == "an empty file") return "the file is empty";
    if (kind.what.empty() || (!kind.extension.empty() && kind.extension == LowerExtension(name))) return "";
    std::string note = "it looks like " + kind.what;
    if (!kind.extension.empty() && !IsImportedFormat(name))
        note += "; a name ending in " + kind.extension + " reads it as one";
    return note;
}

// The reason for an import that failed, said so that it points at the cause: a file the model needs
// that is missing beside it, or what the file looks like when its name says another format; the
// importer's own words follow in brackets.
std::string FailedImportReason(const std::string& name, const std::string& reason) {
    const std::string missing = MissingReferencedFile(name);
    if (!missing.empty()) return "it needs " + missing + ", which is not beside it (" + reason + ")";
    const FileKind kind = GuessFileKind(name);
    const size_t dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (kind.what.empty() || kind.what == "an empty file" || kind.extension == extension) return reason;
    // A ZIP archive (3MF is one) or an XML document (AMF, 3MF's parts) may be what the name says.
    if (kind.what == "a ZIP archive" || kind.what == "an XML document") return reason;
    std::string said = "it looks like " + kind.what;
    if (!kind.extension.empty()) said += ", which a name ending in " + kind.extension + " reads";
    return said + ", not like its name's format (" + reason + ")";
}

// What a file the ASCII reader read nothing from plainly is, when it is no mesh file at all: a
// picture, a document, an archive or a program, or a text with no line of the three forms the
// reader reads ("a text file"). Empty for anything else (an empty file, a mesh of another format
// under the reader's name, a text with such lines), which keeps the reader's empty scene.
std::string NotAMeshKind(const std::string& name) {
    const FileKind kind = GuessFileKind(name);
    if (kind.what == "an empty file" || !kind.extension.empty()) return "";
    if (!kind.what.empty()) return kind.what;
    return LastAsciiMeshDrops.keywordLines == 0 && LooksLikeText(name) ? "a text file" : "";
}

}  // namespace

int TablesForFile(const std::string& name) { return IsImportedFormat(name) ? MostItems : MaxItems; }

bool MeshFileFound(const std::string& name) { return FileExists(name); }

MeshLoad LoadMeshFile(const std::string& name, const ImportSettings& settings, uint8_t colour,
                      ImportStopCheck stopWanted) {
    const FormatReader reader = ReaderOfName(name);
    const bool imported = reader != FormatReader::Ascii;
    const FitChoice fit = settings.fit;
    const bool fitted = fit == FitChoice::Fit || (fit == FitChoice::Default && imported);
    MeshLoad load;
    if (imported) {
        load = LoadImported(FileToReadFor(name, settings), reader, fitted, colour, stopWanted);
        if (load.outcome == MeshLoad::Failed && !CloseRequested()) load.reason = FailedImportReason(name, load.reason);
    } else {
        const int vertices = VertexCount, faces = FaceCount;
        unsigned seconds = 0;
        if (!LoadAsciiMesh(name, 0.1f, 0.1f, 0.1f, colour, AsciiReadingStop(settings, stopWanted, seconds)) &&
            seconds > 0 && !CloseRequested()) {
            load.outcome = MeshLoad::Failed;
            load.reason = "the reader gave up after " + std::to_string(seconds) + " s";
            load.fitted = fitted;
            return load;
        }
        TurnStoredVertices(vertices + 1, settings.up);
        if (VertexCount == vertices && FaceCount == faces) load.outcome = MeshLoad::NothingRead;
        const std::string plainly = load.outcome == MeshLoad::NothingRead && !CloseRequested() ? NotAMeshKind(name) : "";
        if (!plainly.empty()) {
            load.outcome = MeshLoad::NotAMesh;
            load.reason = "looks like " + plainly + ", not a mesh";
        }
        load.outsideFaces = LastAsciiMeshDrops.outside;
        load.droppedVertices = LastAsciiMeshDrops.vertices;
        load.droppedFaces = LastAsciiMeshDrops.faces;
    }
    load.fitted = fitted;
    // A reading cut short by a termination request has not shown what the file holds; a file of
    // points or lines says what it holds instead.
    if (load.outcome == MeshLoad::NothingRead && load.holds.empty() && !CloseRequested()) load.note = NoMeshNote(name);
    return load;
}
