// Which reader a file goes to, and what it is told, by the table of formats.
#pragma once

#include <string>

#include "meshio/formats.h"
#include "meshio/import/direct_read.h"
#include "meshio/import/reading.h"

// The reader for the name: the ASCII reader for its own extensions (.asc, .msh), for a name without
// an extension and for any extension the importer does not read; else the format's reader (the
// importer for an extension the table does not list).
FormatReader ReaderOfName(const std::string& name);

// The direct reader the importer's process tries first for files of a format read by `reader`.
DirectReader DirectReaderOf(FormatReader reader);

// True when the name goes to the importer (directly or through the binary STL reader).
bool IsImportedFormat(const std::string& name);

// The file as a reader is given it: the settings, and its format's up axis and whether the file may
// name its own.
FileToRead FileToReadFor(const std::string& name, const ImportSettings& settings);
