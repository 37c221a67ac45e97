// Which file extensions the importer reads: the assimp library's own list.
#pragma once

#include <string>

// True when the importer reads files of this extension (lower case, with its dot: ".obj").
bool ImporterReadsExtension(const std::string& extension);
