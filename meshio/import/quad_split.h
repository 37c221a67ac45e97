// The importer's triangulation of a quad, for the direct readers that give what its path gives.
#pragma once

#include <cstdint>
#include <vector>

// Appends the quad q (four numbers of positions, x, y, z each) as two triangles, as the importer's
// triangulation makes them for a flat quad: a fan from its concave corner, when the angles at a
// corner show one, else from its first. False, appending nothing, for a quad whose corners do not
// lie in one plane, which the importer's triangulation splits otherwise.
bool SplitQuad(const std::vector<float>& positions, const uint32_t q[4], std::vector<uint32_t>& corners);
