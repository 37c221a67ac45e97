// The reader of other mesh formats (OBJ, STL, PLY, 3DS, glTF, ...) through the assimp importer.
#pragma once

#include <string>

#include "mesh/imported_mesh.h"
#include "meshio/import/importer_extensions.h"
#include "meshio/import/reader_results.h"
#include "meshio/import/reading.h"
#include "mesh/sound_coordinates.h"
#include "mesh/up_axis.h"

// Imports the file: its meshes triangulated, placed by the file's node tree and welded, one
// ImportedMesh per mesh placed, named (in capitals) after the mesh or its node. The faces that a
// mirroring placement puts are reversed, and each part wound inward is turned outward; then the
// scene is turned so that its up axis (the one the file says, when its format names one and no
// other was asked for, else file.Up()) is the engine's z, and mirrored once to read the right way
// round (StandForTheView of up_axis.h).
// A coordinate that is not finite or lies beyond LargestCoordinate refuses the file. The points
// and lines of the file, and its triangles with and without area, are counted in result.others.
// While the importer works, calls.progress
// gets the share of its work done (0 to 1). False with the importer's reason in one line when the
// file cannot be imported. result.badFaces gets the number of triangles dropped because they name
// vertices their mesh does not have. The files are read through the platform's files; a read
// that fails, or an open that fails for another reason than a missing or unreadable file, also
// gives false, with result.ioError set to "NAME: reason". With calls.refused set, only the model's
// folder and below are read.
bool ReadImportedFile(const FileToRead& file, const ReaderCalls& calls, ImportResult& result);
