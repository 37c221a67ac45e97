// The coordinates an imported file may hold: finite numbers no larger than LargestCoordinate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The largest coordinate magnitude taken from a file: past it the numbers mean nothing a view can
// show (and their squares no longer fit a single).
constexpr float LargestCoordinate = 1e18f;

// The reason given for a file that holds a coordinate that is not sound.
extern const char* const UnsoundCoordinates;

// Whether the point's three coordinates (x, y, z) are finite and within LargestCoordinate.
bool SoundPoint(const float* p);

// Whether every vertex that a corner of indices names is a sound point; corners past the vertexCount
// positions (x, y, z each) are not looked at, as the welding drops their triangles.
bool SoundCorners(const float* positions, size_t vertexCount, const std::vector<uint32_t>& indices);
