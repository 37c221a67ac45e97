// From imported meshes to the store: room sharing, simplification, one object per mesh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mesh/imported_mesh.h"

// The room the store has left for a scene, keeping the light marker's (MarkerVertices and MarkerFaces
// of mesh/store.h).
size_t FaceRoom();
size_t VertexRoom();

// Leaves out the meshes without a triangle; when the rest do not fit in the room together, they
// share it (ShareRoom: small ones whole, a few faces at least for every other) and each is
// simplified to its share (simplifiedFrom set); room a simplified mesh leaves unused goes to the
// others, simplified again. A scene of more meshes than the room can give a box's faces (and
// vertices) each has nearby meshes merged into clusters first (MergeNearbyParts, joinedFrom set), as
// many as can have a box's faces and vertices from half of the room; every mesh or cluster keeps at
// least a box's faces (SimplifyToFit), so that none is simplified to nothing.
void SimplifyToRoom(std::vector<ImportedMesh>& meshes, size_t faceRoom, size_t vertexRoom);

// Appends every mesh as one object of the store (vertex numbers counted from the object's first
// vertex, positions multiplied by scale, every face with the colour byte), writing its object line
// "NAME (base)" on the console, and after it "N faces simplified to M" for a simplified one; after
// the objects, for meshes merged into clusters, "N parts merged into M clusters". A
// mesh that does not fit whole in the tables is left out. Returns the number of objects appended
// that hold a face.
size_t AppendImportedMeshes(const std::vector<ImportedMesh>& meshes, long double scale, uint8_t colour);

// SimplifyToRoom with the store's room, then AppendImportedMeshes.
size_t StoreImportedMeshes(std::vector<ImportedMesh>& meshes, long double scale, uint8_t colour);

// The factor that makes the meshes' farthest vertex from the centre of their bounding box lie at
// radius; 1 when they have no extent.
long double ScaleToRadius(const std::vector<ImportedMesh>& meshes, long double radius);
