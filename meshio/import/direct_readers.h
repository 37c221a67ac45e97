// The direct readers beside the importer, chosen by the format's reader.
#pragma once

#include "meshio/import/direct_read.h"

// Reads the file with the reader, or returns NotForThisReader (also for DirectReader::None).
DirectRead ReadDirectly(DirectReader reader, const FileToRead& file, const ReaderCalls& calls, ImportResult& result);
