// Sharing the room left in the tables between the meshes of one file, so that every one survives.
#pragma once

#include <cstddef>
#include <vector>

// The least a part keeps of the room when all cannot stay whole: enough faces (a box's twelve, and
// its eight corners) to show where it is, while the room allows that many for every part.
constexpr size_t FewFaces = 12;
constexpr size_t FewVertices = 8;

// Everything when the sizes add up to no more than room. Otherwise the parts, from the smallest up,
// stay whole while each is no larger than an even share of the room the whole ones leave; the rest
// keep at least `few` each (or an even share of what is left, when that is less) and share the
// remaining room in proportion to what they need beyond it, rounded down, with what the rounding
// leaves given one each to the largest remainders. No share exceeds its size, and the shares add
// up to room exactly. With few 0 the parts that are not whole share the room in proportion only.
std::vector<size_t> ShareRoom(const std::vector<size_t>& sizes, size_t room, size_t few = FewFaces);
