// Which file extensions the importer reads.
#pragma once

#include <string>

// True when the importer reads files of this extension (lower case, with its dot: ".obj").
bool ImporterReadsExtension(const std::string& extension);

// The importer's own list, asked of it: "*.3ds;*.obj;...".
std::string ImporterExtensionsAsked();

// In the browser, where the viewer's module holds no importer (that is a module of its own, in a
// worker): the list the build took from the importer (cmake/importer_extensions.cmake).
extern const char ImporterExtensionsTaken[];
