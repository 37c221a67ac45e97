// The one entry into the mesh readers: which reader a file gets, whether it is fitted to the first
// view, and what is said about a file that held no mesh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meshio/formats.h"  // the formats the readers read, for the help
#include "meshio/import/import_settings.h"

struct MeshLoad {
    enum Outcome {
        Read,         // something was added to the store
        NothingRead,  // the file held no vertex and no face
        Failed,       // the importer could not import the file; the store is unchanged
        InputOutputError,  // reading a file failed (reason: "NAME: what the system said")
        Stopped,           // a close request (a signal, Escape, the window closed) stopped the import
        NoProcess,         // no process could be made for the importer (reason says why); nothing was read
        NotAMesh,          // the ASCII reader found nothing in a file that is plainly no mesh (a picture,
                           // a text without a line of the format): reason says what it looks like
    } outcome = Read;
    bool imported = false;  // read through the importer (else the ASCII reader)
    bool fitted = false;    // the scene is to be fitted to the first view (the choice, or the reader's default)
    std::string reason;     // for Failed, NoProcess and NotAMesh: the reason, one line
    std::vector<std::string> refused;  // files the model names that were not read (outside its folder)
    // For NothingRead (unless a termination request cut the reading short): what the file looks like,
    // for the message, such as "the file is empty" or "it looks like a PNG picture"; empty when
    // there is nothing worth saying.
    std::string note;
    std::string holds;      // for NothingRead by the importer: what the file held instead of faces
                            // ("only points (70,051) and no faces", "all of its faces have no
                            // area"), empty when nothing at all
    // For a file read through the importer: its own up axis, the one it is stood up by when
    // settings.up is File (what the file states, else its format's); File for the ASCII reader.
    UpAxis ownUp = UpAxis::File;
    UpAxis readUp = UpAxis::File;  // the axis the imported file was read by (File: its own)
    std::string filePath;          // the imported file as opened: its path (ModelFile::path) and size
    unsigned long long fileBytes = 0;
    // Faces dropped because they name vertices outside their object (both readers), and, for the
    // ASCII reader, vertex and face lines dropped because the tables were full.
    long long outsideFaces = 0, droppedVertices = 0, droppedFaces = 0;
};

// The entries of each table a scene read from this file uses unless --faces says otherwise: 65,535
// (the most) for a file the importer reads, so that a model keeps its detail; 3200 for a 3D Studio
// ASCII file, as that reader has always had.
int TablesForFile(const std::string& name);

// True when the named file can be opened for reading as a regular file, as the readers open it (the
// name is used unchanged).
bool MeshFileFound(const std::string& name);

// Reads the named file into the store with its console lines ("Loading : ", the rule, the running
// percentage, the object lines, "Ready."). Files the importer reads (by their extension, the table
// of meshio/formats.cpp) are simplified to the room left when needed; when fitted (settings.fit, or
// by default) they enter the store at about the box scene's size (the exact fit follows the
// centring), else scaled by 0.1. Every other name goes to the ASCII reader with the scales 0.1,
// unchanged. The scene is turned so that the axis settings.up (for File: the format's own, and for
// the ASCII reader -Z, which leaves it as read) is the engine's z. A file the ASCII reader read
// nothing from that is plainly no mesh (a picture, a text without a line of the format) is
// NotAMesh. The file must have passed MeshFileFound.
//
// The importer runs as a program of its own (lib/velaro/velaro-import), handed the model opened
// here once and its folder, confined to reading files from the model's folder and below, under an
// address-space limit (ImportAddressSpace, of settings.machineMemory) and a limit of seconds, of
// processor time and on the clock (settings.seconds, else DefaultImportSeconds), both from the
// bytes the file really occupies (a sparse file's blocks, not its apparent size); the ASCII reader
// keeps to the same limit on the clock. A close request stops either at once, and so does
// `stopWanted` when given: it is asked several times a second while the importer works or between
// the ASCII reader's blocks (the viewer's window takes its input there, and Escape stops the import).
using ImportStopCheck = bool (*)();
MeshLoad LoadMeshFile(const std::string& name, const ImportSettings& settings, uint8_t colour,
                      ImportStopCheck stopWanted = nullptr);

// The ceilings of the importer's default limits, whatever the file: an hour, 8 GiB.
constexpr unsigned ImportSecondsCeiling = 3600;
constexpr unsigned long long ImportMemoryCeiling = 8ull << 30;
// 30 seconds and 3 more for each started megabyte (10^6 bytes) of the file, at most
// ImportSecondsCeiling.
unsigned DefaultImportSeconds(unsigned long long fileBytes);
// The address space the importer may use beside what the viewer has mapped already: 16 bytes for
// each byte of the file, at least 512 MiB, at most ImportMemoryCeiling and three quarters of the
// machine's memory (never below those 512 MiB; no bound of the machine's when its memory is 0,
// not known).
unsigned long long ImportAddressSpace(unsigned long long fileBytes, unsigned long long machineMemory);
