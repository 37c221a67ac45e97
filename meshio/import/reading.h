// What a reader is given and what it gives back for one file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "mesh/imported_mesh.h"
#include "meshio/import/import_settings.h"

// The file, the settings, and the facts of its format the loader found in its table.
struct FileToRead {
    std::string name;
    ImportSettings settings;
    UpAxis formatUp = UpAxis::PlusY;  // the format's up axis (never File)
    bool fileNamesUp = false;         // the file may say its own up axis, which goes before formatUp
    // The up axis the scene is turned by when the file says none: the one asked for, else the format's.
    UpAxis Up() const { return settings.up != UpAxis::File ? settings.up : formatUp; }
};

// What a reader tells while it works.
struct ReaderCalls {
    std::function<void(float done)> progress;  // the share of the work done, 0 to 1
    // When set, only the model and the files of its folder and below are read; refused gets the
    // name of every other file the model asks for (the model is read without it).
    std::function<void(const std::string& file)> refused;
};

// What a file held besides triangles: the points and lines the viewer does not draw.
struct OtherPrimitives {
    size_t points = 0, lines = 0;
    size_t faces = 0, facesWithoutArea = 0;  // the triangles imported, and those of them without area
};

struct ImportResult {
    std::vector<ImportedMesh> meshes;
    size_t badFaces = 0;     // triangles dropped because they name vertices their mesh does not have
    std::string reason;      // why the file could not be read, one line
    std::string ioError;     // for a read that failed: "NAME: what the system said"
    OtherPrimitives others;  // the points and lines of the file, its triangles with and without area
    UpAxis fileUp = UpAxis::File;  // the up axis the file states itself; File when it states none
};
