// The importer's work for the viewer: read the file, weld it, share the room and simplify, and
// send what came of it; with the request that says what to do, as the importer's program gets it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "meshio/import/up_axis.h"
#include "sandbox/isolated.h"

struct ImportRequest {
    std::string name;  // the model as the viewer names it
    UpAxis up = UpAxis::File;
    size_t faceRoom = 0, vertexRoom = 0;  // the room the store has left
};

// The request as the program's arguments, and back (false on arguments that are not one).
std::vector<std::string> RequestArguments(const ImportRequest& request);
bool RequestFromArguments(const std::vector<std::string>& args, ImportRequest& request);

// Imports the file and sends, in order: progress as it goes, every name refused, the counts of
// other primitives, then the meshes (simplified to the room) or why there are none (an error, an
// input/output error, or the memory run out).
void ImportForViewer(const ImportRequest& request, const SendToParent& send);
