// Parts of a scene too many for the room, merged into clusters of parts that lie near each other.
#pragma once

#include <cstddef>
#include <vector>

#include "mesh/imported_mesh.h"

// Merges the meshes into at most `clusters` meshes (at least one), each of the meshes whose centres
// (of their bounding boxes) lie near one another: the centres are split in two at the median along
// the axis they spread most on, again and again, each half getting clusters in proportion to its
// meshes. A cluster holds its meshes in their order, is named after the first and has joinedFrom
// set to how many it holds (1 for a cluster of one, which is otherwise that mesh as it was). Nothing
// is done when there are no more meshes than clusters.
void MergeNearbyParts(std::vector<ImportedMesh>& meshes, size_t clusters);
