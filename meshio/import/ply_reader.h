// The direct reader of PLY files (ASCII, binary little and big endian), beside the importer: the
// same meshes, read in blocks.
#pragma once

#include "meshio/import/direct_read.h"

// Reads a PLY file as the importer reads it (the vertices' x, y, z of any scalar type, the faces'
// lists of any count and index type, other elements and properties skipped), giving what
// ReadImportedFile gives for it, holding the tables and not the file, and stopping between blocks
// when the viewer is asked to close. Leaves to the importer (NotForThisReader) what it does not read
// exactly as the importer would; the cases are listed in ply_reader.cpp.
DirectRead ReadPly(const FileToRead& file, const ReaderCalls& calls, ImportResult& result);
