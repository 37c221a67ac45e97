// The reader of other mesh formats (OBJ, STL, PLY, 3DS, glTF, ...) through the assimp importer.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "meshio/import/imported_mesh.h"
#include "meshio/import/sound_coordinates.h"
#include "meshio/import/up_axis.h"

// True when the name ends in an extension, in any case, that the importer reads; .asc and .msh are
// always the ASCII reader's, and so is a name without an extension.
bool IsImportedFormat(const std::string& name);

// What a file held besides triangles: the points and lines the viewer does not draw.
struct OtherPrimitives {
    size_t points = 0, lines = 0;
    size_t faces = 0, facesWithoutArea = 0;  // the triangles imported, and those of them without area
};

// Imports the file: its meshes triangulated, placed by the file's node tree and welded, one
// ImportedMesh per mesh placed, named (in capitals) after the mesh or its node. The faces that a
// mirroring placement puts are reversed, and each part wound inward is turned outward; then the
// scene is turned so that its up axis (up, or the format's when up is File) is the engine's z, and
// mirrored once to read the right way round (StandForTheView of up_axis.h).
// A coordinate that is not finite or lies beyond LargestCoordinate refuses the file. The points
// and lines of the file, and its triangles with and without area, are counted in others, when given. While the importer
// works, progress gets the share of its work done (0 to 1). False with the importer's reason in one
// line when the file cannot be imported. badFaces gets the number of triangles dropped because they
// name vertices their mesh does not have. The files are read through the platform's files; a read
// that fails, or an open that fails for another reason than a missing or unreadable file, also
// gives false, with ioError set to "NAME: reason".
// When refused is given, only the model and the files of its folder and below are read; refused
// gets the name of every other file the model asks for (the model is read without it).
bool ReadImportedFile(const std::string& name, std::vector<ImportedMesh>& meshes, size_t& badFaces,
                      std::string& reason, std::string& ioError, const std::function<void(float done)>& progress,
                      UpAxis up = UpAxis::File, OtherPrimitives* others = nullptr,
                      const std::function<void(const std::string& file)>& refused = nullptr);

// The reason ReadImportedFile gives when the memory ran out.
extern const char* const NotEnoughMemoryToImport;
