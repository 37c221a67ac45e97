// The one entry into the mesh readers: which reader a file gets, whether it is fitted to the first
// view, and what is said about a file that held no mesh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "meshio/import/up_axis.h"

// Whether the scene is scaled to fill the first view (--fit, --no-fit); by default files read
// through the importer are, 3D Studio ASCII files are not.
enum class FitChoice { Default, Fit, NoFit };

struct MeshLoad {
    enum Outcome {
        Read,         // something was added to the store
        NothingRead,  // the file held no vertex and no face
        Failed,       // the importer could not import the file; the store is unchanged
        InputOutputError,  // reading a file failed (reason: "NAME: what the system said")
    } outcome = Read;
    bool imported = false;  // read through the importer (else the ASCII reader)
    bool fitted = false;    // the scene is to be fitted to the first view (the choice, or the reader's default)
    std::string reason;     // for Failed: the importer's reason, one line
    // For NothingRead (unless a termination request cut the reading short): what the file looks like,
    // for the message, such as "the file is empty" or "it looks like a PNG picture"; empty when
    // there is nothing worth saying.
    std::string note;
    std::string holds;      // for NothingRead by the importer: what the file held instead of faces
                            // ("only points (70,051) and no faces"), empty when nothing at all
    // Faces dropped because they name vertices outside their object (both readers), and, for the
    // ASCII reader, vertex and face lines dropped because the tables were full.
    long long outsideFaces = 0, droppedVertices = 0, droppedFaces = 0;
};

// True when the named file can be opened for reading as a regular file, as the readers open it (the
// name is used unchanged).
bool MeshFileFound(const std::string& name);

// Reads the named file into the store with its console lines ("Loading : ", the rule, the running
// percentage, the object lines, "Ready."). Files the importer reads (by their extension) are
// simplified to the room left when needed; when fitted they enter the store at about the box
// scene's size (the exact fit follows the centring), else scaled by 0.1. Every other name goes to
// the ASCII reader with the scales 0.1, unchanged. The scene is turned so that the axis up (for
// File: the format's own, and for the ASCII reader -Z, which leaves it as read) is the engine's z.
// The file must have passed MeshFileFound.
MeshLoad LoadMeshFile(const std::string& name, FitChoice fit, uint8_t colour, UpAxis up = UpAxis::File);
