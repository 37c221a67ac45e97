// Simplification of a mesh that does not fit in the room the tables have left.
#pragma once

#include <cstddef>

#include "mesh/imported_mesh.h"

// Simplifies mesh, keeping its shape and outline as far as the room allows, until it has at most
// maxFaces triangles and maxVertices vertices. Returns false (mesh unchanged) when it fits already.
// Where the room holds a box (FewFaces and FewVertices of share_room.h), the mesh never ends with
// fewer than FewFaces triangles (or all it had, when it had fewer): when the simplifiers go below
// that, as they do with many loose parts joined into one, the mesh becomes its bounding box, and
// where no box fits, its first faces whose vertices fit.
bool SimplifyToFit(ImportedMesh& mesh, size_t maxFaces, size_t maxVertices);
