// The winding of imported triangles: reversed where a mirror placed them, turned outward per part;
// the triangles without area, which show no side.
#pragma once

#include <cstddef>

#include "mesh/imported_mesh.h"

// Swaps the last two corners of every triangle: what a placement that mirrors (a negative
// determinant) does to the side a face shows.
void ReverseWinding(ImportedMesh& mesh);

// Splits the mesh into connected parts (triangles sharing a vertex) and reverses the winding of
// every part whose faces are clearly wound inward: weighing each face by its area and the cosine
// between its normal and the direction from the centre of the part's bounding box to the face, the
// area facing the centre exceeds the area facing away by at least half of all the area so weighed.
// Faces without area count for nothing, and copies of one face (the same three corners) count once,
// in the winding most copies have, so that a degenerate polygon of repeated corners cannot turn a
// part. Parts wound outward, flat parts and parts that cannot tell (open, folded) keep their
// winding. Returns the number of parts reversed.
size_t TurnPartsOutward(ImportedMesh& mesh);

// The triangles of mesh whose corners span no area (two in one place, or all three on a line).
size_t FacesWithoutArea(const ImportedMesh& mesh);
