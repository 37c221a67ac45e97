// Choice of the reader and of the fit for a file name, the imported path's isolation, and the note
// about a file that held no mesh.
#include "meshio/load_mesh.h"

#include <cstring>
#include <new>
#include <vector>

#include "mesh/fit.h"
#include "mesh/store.h"
#include "meshio/ascii/ascii_mesh.h"
#include "meshio/ascii/load_console.h"
#include "meshio/ascii/text.h"
#include "meshio/file_kind.h"
#include "meshio/import/assimp_mesh.h"
#include "meshio/import/binary_stl.h"
#include "meshio/import/imported_store.h"
#include "meshio/import/mesh_wire.h"
#include "meshio/import/up_axis.h"
#include "meshio/reader_choice.h"
#include "sandbox/confinement.h"
#include "system/files.h"
#include "sandbox/isolated.h"
#include "system/machine_memory.h"
#include "system/termination_signals.h"

unsigned DefaultImportSeconds(unsigned long long fileBytes) {
    const unsigned long long megabytes = fileBytes / 1000000 + (fileBytes % 1000000 != 0 ? 1 : 0);
    const unsigned long long seconds = 30 + 3 * megabytes;
    return seconds > 100000000 ? 100000000u : static_cast<unsigned>(seconds);
}

unsigned long long ImportAddressSpace(unsigned long long fileBytes, unsigned long long machineMemory) {
    constexpr unsigned long long Floor = 512ull << 20;
    unsigned long long budget = fileBytes > (~0ull >> 5) ? ~0ull >> 1 : 16 * fileBytes;
    if (machineMemory > 0 && budget > machineMemory / 4 * 3) budget = machineMemory / 4 * 3;
    return budget < Floor ? Floor : budget;
}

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
        WritePercentage(left);
    }

private:
    long shown_ = -1;
};

constexpr unsigned long long MiB = 1ull << 20;

// The import, the welding and the simplification run in a process of their own, confined and
// limited: a library that crashes, hangs or runs away on a hostile file then costs only that
// process, and the viewer says so.
bool ImportIsolated(const FileToRead& file, FormatReader reader, ImportStopCheck stopWanted,
                    std::vector<ImportedMesh>& meshes, size_t& outside, OtherPrimitives& others, MeshLoad& load) {
    const size_t faceRoom = FaceRoom(), vertexRoom = VertexRoom();
    uint64_t bytes = 0;
    if (!RegularFileBytes(file.name, bytes)) bytes = 0;
    const unsigned long long budget = ImportAddressSpace(bytes, file.settings.machineMemory);
    IsolationLimits limits;
    limits.addressSpace = MappedAddressSpace() + budget;
    limits.seconds = file.settings.seconds > 0 ? file.settings.seconds : DefaultImportSeconds(bytes);
    limits.confine = ConfineToReading;
    // A close request always stops the import; the caller's check is asked on a clock too.
    limits.stopWanted = [stopWanted] { return (stopWanted != nullptr && stopWanted()) || CloseRequested(); };
    limits.watch = stopWanted != nullptr;
    const std::string tooLarge = "the importer needed more than " + std::to_string(budget / MiB) + " MB";
    ImportProgress progress;
    bool packed = false, failed = false;
    std::string& reason = load.reason;
    const IsolatedEnd end = RunIsolated(
        [&](const SendToParent& send) {
            try {
                ReaderCalls calls;
                calls.progress = [&send](float done) {
                    send('P', std::string(reinterpret_cast<const char*>(&done), sizeof done));
                };
                calls.refused = [&send](const std::string& refused) { send('R', refused); };
                ImportResult read;
                // A binary STL is read directly, in blocks; every other file goes through the importer.
                const BinaryStlRead direct = reader == FormatReader::DirectStl ? ReadBinaryStl(file, calls, read)
                                                                               : BinaryStlRead::NotForThisReader;
                if (direct == BinaryStlRead::Stopped) {
                    send('M', PackMeshes(read.meshes, 0));
                    return;
                }
                const bool imported = direct == BinaryStlRead::Read ||
                                      (direct == BinaryStlRead::NotForThisReader && ReadImportedFile(file, calls, read));
                send('O', std::string(reinterpret_cast<const char*>(&read.others), sizeof read.others));
                if (!imported) {
                    if (!read.ioError.empty())
                        send('X', read.ioError);
                    else
                        send(read.reason == NotEnoughMemoryToImport ? 'L' : 'E', read.reason);
                    return;
                }
                SimplifyToRoom(read.meshes, faceRoom, vertexRoom);
                send('M', PackMeshes(read.meshes, read.badFaces));
            } catch (const std::bad_alloc&) {
                send('L', "");
            }
        },
        [&](char kind, const std::string& message) {
            if (kind == 'P' && message.size() == sizeof(float)) {
                float done = 0;
                std::memcpy(&done, message.data(), sizeof done);
                if (done >= 0.0f && done <= 1.0f) progress.Show(done);
            } else if (kind == 'E' || kind == 'X' || kind == 'L') {
                failed = true;
                load.outcome = kind == 'X' ? MeshLoad::InputOutputError : MeshLoad::Failed;
                reason = kind == 'L' ? tooLarge : message;
            } else if (kind == 'R') {
                if (load.refused.size() < 100) load.refused.push_back(message);
            } else if (kind == 'O' && message.size() == sizeof others) {
                std::memcpy(&others, message.data(), sizeof others);
            } else if (kind == 'M') {
                packed = UnpackMeshes(message, meshes, outside);
            }
        },
        limits, reason);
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
    if (!ImportIsolated(file, reader, stopWanted, meshes, outside, others, load)) {
        EndPercentage();
        return load;
    }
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
    } else {
        const int vertices = VertexCount, faces = FaceCount;
        LoadAsciiMesh(name, 0.1f, 0.1f, 0.1f, colour);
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
