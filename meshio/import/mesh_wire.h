// Imported meshes as bytes, to hand them from the process that imported them to the viewer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "mesh/imported_mesh.h"

std::string PackMeshes(const std::vector<ImportedMesh>& meshes, size_t badFaces);

// The meshes back from PackMeshes' bytes. False when the bytes are not a whole, sound packing (a
// count past the end, a corner naming a vertex the mesh does not have).
bool UnpackMeshes(const std::string& bytes, std::vector<ImportedMesh>& meshes, size_t& badFaces);
