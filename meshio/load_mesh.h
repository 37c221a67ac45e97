// The one entry that reads a mesh file: the importer for the formats it knows, else the ASCII reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "meshio/import/up_axis.h"

struct MeshLoad {
    enum Outcome {
        Read,         // something was added to the store
        NothingRead,  // the file held no vertex and no face
        Failed,       // the importer could not import the file; the store is unchanged
        InputOutputError,  // reading a file failed (reason: "NAME: what the system said")
    } outcome = Read;
    bool imported = false;  // read through the importer (else the ASCII reader)
    std::string reason;     // for Failed: the importer's reason, one line
    std::string holds;      // for NothingRead by the importer: what the file held instead of faces
                            // ("only points (70,051) and no faces"), empty when nothing at all
    // Faces dropped because they name vertices outside their object (both readers), and, for the
    // ASCII reader, vertex and face lines dropped because the tables were full.
    long long outsideFaces = 0, droppedVertices = 0, droppedFaces = 0;
};

// Reads the named file into the store with its console lines ("Loading : ", the rule, the running
// percentage, the object lines, "Ready."). Files the importer reads (IsImportedFormat) are
// simplified to the room left when needed; when sized is true they enter the store at about the
// box scene's size (the exact fit follows the centring), else scaled by 0.1. Every other name goes
// to LoadAsciiMesh with the scales 0.1, unchanged. The scene is turned so that the axis up (for
// File: the format's own, and for the ASCII reader +Z, which leaves it as read) is the engine's z.
MeshLoad LoadMeshFile(const std::string& name, bool sized, uint8_t colour, UpAxis up = UpAxis::File);
