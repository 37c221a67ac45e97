// The direct reader of Wavefront OBJ files, beside the importer: the same meshes, read in blocks.
#pragma once

#include "meshio/import/direct_read.h"

// Reads an OBJ file as the importer reads it (positions and faces; materials ignored), giving what
// ReadImportedFile gives for it, holding the positions and welded tables and not the file, and
// stopping between blocks when the viewer is asked to close. Leaves to the importer
// (NotForThisReader) what it does not read exactly as the importer would; the cases are listed in
// obj_reader.cpp.
DirectRead ReadObj(const FileToRead& file, const ReaderCalls& calls, ImportResult& result);
