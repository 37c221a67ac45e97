// The importer's work for the viewer: read the file, weld it, share the room and simplify, and
// send what came of it; with the request that says what to do, as the importer's program gets it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "meshio/import/direct_read.h"
#include "meshio/import/reading.h"
#include "sandbox/isolated.h"

struct ImportRequest {
    FileToRead file;      // the model as the viewer names it, its format's up axis and the one asked for
    DirectReader direct = DirectReader::None;  // the format's own reader, tried before the importer
    size_t faceRoom = 0, vertexRoom = 0;  // the room the store has left
};

// The request as the program's arguments, and back (false on arguments that are not one). Only
// what reading needs travels: the up axes and the rooms, not the fit or the limits.
std::vector<std::string> RequestArguments(const ImportRequest& request);
bool RequestFromArguments(const std::vector<std::string>& args, ImportRequest& request);

// Imports the file and sends, in order: progress as it goes, every name refused, the counts of
// other primitives, then the meshes (simplified to the room) or why there are none (an error, an
// input/output error, or the memory run out).
void ImportForViewer(const ImportRequest& request, const SendToParent& send);
