// What the viewer asks of the importer for one file, and that request as the importer's program's
// arguments (the viewer writes them, the program reads them).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "meshio/import/reading.h"

struct ImportRequest {
    FileToRead file;      // the model as the viewer names it, its format's up axis and the one asked for
    bool direct = false;  // a binary STL goes to the direct reader first
    size_t faceRoom = 0, vertexRoom = 0;  // the room the store has left
};

// The request as the program's arguments, and back (false on arguments that are not one). Only
// what reading needs travels: the up axes and the rooms, not the fit or the limits.
std::vector<std::string> RequestArguments(const ImportRequest& request);
bool RequestFromArguments(const std::vector<std::string>& args, ImportRequest& request);
