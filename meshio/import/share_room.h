// Sharing the room left in the tables between the meshes of one file.
#pragma once

#include <cstddef>
#include <vector>

// Everything when the sizes add up to no more than room; otherwise shares of room in proportion to
// the sizes, rounded down, with what the rounding leaves given one each to the largest remainders,
// so that the shares add up to room exactly.
std::vector<size_t> ShareRoom(const std::vector<size_t>& sizes, size_t room);
