// The files a model names that it cannot be read without, for the message about a failed import.
#pragma once

#include <string>

// The first file that the model `name` needs and that is missing beside it, as the model names it
// (a URI with its %XX escapes undone):
// for a glTF file the buffers (.bin) its "buffers" list names by URI (embedded data: URIs need none),
// for an OBJ file the material libraries of its mtllib lines. Empty when none is missing (textures
// are not looked at: a mesh is shown without them).
std::string MissingReferencedFile(const std::string& name);
