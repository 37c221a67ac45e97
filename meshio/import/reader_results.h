// What every reader gives the same way, the direct readers as the assimp path: the names of the
// meshes as shown, and the reason when the memory ran out.
#pragma once

#include <string>

// A mesh's name as the viewer shows it: "MESH" for none, at most 25 characters, control characters
// as '_', in capitals.
std::string ShownMeshName(std::string name);

// The reason a reader gives when the memory ran out.
extern const char* const NotEnoughMemoryToImport;
