// The direct reader of ASCII STL files, beside the importer: the same meshes, read in blocks.
#pragma once

#include "meshio/import/direct_read.h"

// Reads the file when it is an ASCII STL as the importer takes one (not a binary STL by its size,
// "solid" after any spaces), parsing it as the importer does and giving what ReadImportedFile gives
// for it: one mesh for each solid, named after it, welded, turned outward and stood up by
// file.Up(), with the same counts and the same refusal of an unsound coordinate. Reads in blocks,
// holding the welded tables and not the file, and stops between blocks when the viewer is asked to
// close. Leaves to the importer (NotForThisReader) every file it cannot read exactly as the importer
// would: one of 4 GB or more, one holding a NUL byte or a line of 64 KB or more, and one on which the
// importer's parse fails (its message is the importer's to give).
DirectRead ReadAsciiStl(const FileToRead& file, const ReaderCalls& calls, ImportResult& result);
