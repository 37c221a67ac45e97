// The direct readers beside the importer (binary and ASCII STL, OBJ, PLY): which ones there are,
// what each gives back, and the steps after reading that they share with the importer's path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "meshio/import/reading.h"

class TextWindow;

// The direct reader a format has, as the table of formats names it.
enum class DirectReader {
    None,  // the importer reads every file of the format
    Stl,   // binary STL, then ASCII STL
    Obj,
    Ply,
};

enum class DirectRead {
    NotForThisReader,  // not a file the reader takes as the importer would: the importer takes it
    Read,              // result holds the file's meshes
    Stopped,           // a request to close the viewer came while reading: result has no mesh
    Failed,            // result.reason (and ioError, "NAME: reason", for a read that failed) says why
};

// One mesh as a direct reader made it: welded, its name as the file gives it, and the count of
// triangles it had before welding dropped the collapsed ones.
struct ReadMesh {
    ImportedMesh mesh;
    size_t triangles = 0;
};

// What the importer's path does with its welded meshes, for the same result: the triangles that the
// welding dropped are counted as faces without area, meshes left without faces are dropped, the
// names shown as the importer's are, every part turned outward and the meshes stood up by `up`, and
// the faces counted.
void FinishReadMeshes(std::vector<ReadMesh>& read, UpAxis up, ImportResult& result);

// A parse the importer would end differently, or end with an error of its own: the importer reads
// the file instead. Also what the importer's number parsing throws in the direct readers (its
// message dropped: the importer gives it when it reads the file).
struct LeaveToImporter {
    template <typename... Parts>
    explicit LeaveToImporter(Parts&&...) {}
};

// A direct text reader's parse of the whole file through the window: Read with the meshes in read
// (sound false when a corner is not a sound point), Stopped, or NotForThisReader; it may throw
// LeaveToImporter.
using TextParse = std::function<DirectRead(TextWindow& window, std::vector<ReadMesh>& read, bool& sound)>;

// Opens the file and runs the parse over it when its size lies in [smallest, largest], giving
// what the importer's path gives: meshes finished by FinishReadMeshes, the refusal of unsound
// coordinates, an input/output error ("NAME: reason") for a read that failed, NotEnoughMemoryToImport
// when the memory ran out, and NotForThisReader for a file that does not open, that the parse
// leaves or (unless binary, when the parse looks at NUL bytes itself) that holds a NUL byte. result
// keeps meshes only when Read, a reason only when Failed.
DirectRead ReadTextFile(const FileToRead& file, const ReaderCalls& calls, uint64_t smallest, uint64_t largest,
                        const TextParse& parse, ImportResult& result, bool binary = false);
