// The importer's work for the viewer: read the file, weld it, share the room and simplify, and
// send what came of it; with the request that says what to do, as the importer's program gets it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "meshio/import/import_request.h"
#include "meshio/import/reading.h"
#include "sandbox/isolated.h"

// The whole-file reader for what the direct readers leave (assimp_mesh.h's ReadImportedFile), or
// none in the program that has only the direct readers.
using WholeFileReader = bool (*)(const FileToRead& file, const ReaderCalls& calls, ImportResult& result);

// Imports the file and sends, in order: progress as it goes, every name refused, the counts of
// other primitives, then the meshes (simplified to the room) or why there are none (an error, an
// input/output error, or the memory run out). Without a whole-file reader, a file the direct
// readers leave is answered with ImportMessage::NotDirect alone.
void ImportForViewer(const ImportRequest& request, const SendToParent& send, WholeFileReader wholeFile);
