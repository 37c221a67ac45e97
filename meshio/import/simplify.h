// Simplification of a mesh that does not fit in the room the tables have left.
#pragma once

#include <cstddef>

#include "meshio/import/imported_mesh.h"

// Simplifies mesh, keeping its shape and outline as far as the room allows, until it has at most
// maxFaces triangles and maxVertices vertices. Returns false (mesh unchanged) when it fits already.
bool SimplifyToFit(ImportedMesh& mesh, size_t maxFaces, size_t maxVertices);
