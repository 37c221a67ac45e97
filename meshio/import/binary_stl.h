// The direct reader of binary STL files, beside the importer: the same meshes, read and welded in blocks.
#pragma once

#include "meshio/import/direct_read.h"

// Reads the file when it is a binary STL (84 bytes of header and count, and exactly 50 bytes for
// each of a count of records that is not 0), giving what ReadImportedFile gives for it: one mesh
// named MESH, welded, its parts turned outward and stood up by file.Up(), with the same progress
// (the share of the file read, then done), and the same refusal of a coordinate that is not finite
// or lies beyond LargestCoordinate. Reads in blocks and stops between blocks when the viewer is
// asked to close. The loader gives it the files of the STL format only.
DirectRead ReadBinaryStl(const FileToRead& file, const ReaderCalls& calls, ImportResult& result);
