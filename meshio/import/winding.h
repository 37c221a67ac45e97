// The winding of imported triangles: reversed where a mirror placed them, turned outward per part.
#pragma once

#include <cstddef>

#include "meshio/import/imported_mesh.h"

// Swaps the last two corners of every triangle: what a placement that mirrors (a negative
// determinant) does to the side a face shows.
void ReverseWinding(ImportedMesh& mesh);

// Splits the mesh into connected parts (triangles sharing a vertex) and reverses the winding of
// every part whose faces are clearly wound inward: its signed volume, seen from the centre of its
// bounding box, is negative and at least half of the volume its triangles span either way. Parts
// wound outward, flat parts and parts that cannot tell (open, folded) keep their winding. Returns
// the number of parts reversed.
size_t TurnPartsOutward(ImportedMesh& mesh);
