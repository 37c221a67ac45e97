// The view transform: perspective factors, screen points and the far-to-near face order.
#pragma once

#include <cstdint>

#include "mesh/store.h"

struct DepthSortStorage;

// Fills PerspectiveTable and ScreenTable for vertices 1..VertexCount, each point placed around the
// screen centre (centreX, centreY), and sorts FaceOrder 1..FaceCount from the farthest face (smallest
// sum of perspective factors) to the nearest.
void ProjectMesh(float azimuth, float elevation, float distance, float focalLength, int16_t centreX,
                 int16_t centreY);

// Where one projection goes: the tables that ProjectMesh fills, and the storage of its sort.
struct ProjectionTables {
    float* perspective;  // one factor per vertex (PerspectiveTable)
    ScreenPoint* screen;  // one point per vertex (ScreenTable)
    uint16_t* order;      // the face order (FaceOrder)
    float* depth;         // the sort keys (FaceDepth)
    const DepthSortStorage* sort;
};

// The engine's own tables, those of ProjectMesh.
ProjectionTables EngineProjectionTables();
// Tables of another thread, room for `capacity` vertices and faces, allocated once and never released.
ProjectionTables NewProjectionTables(int capacity);
// Gives back what NewProjectionTables made (for a store whose capacity grew after they were made).
void ReleaseProjectionTables(const ProjectionTables& tables);

// ProjectMesh into the given tables (the mesh, the counts and the view offsets are only read), so
// that two threads may project two views of the same mesh at once.
void ProjectMeshOnto(const ProjectionTables& out, float azimuth, float elevation, float distance,
                     float focalLength, int16_t centreX, int16_t centreY);

// ProjectMesh into the engine's tables, the later half of the vertices projected by the frame worker
// meanwhile where there is one (for the mono frame; the two-eye frame keeps the worker for an eye).
void ProjectMeshSharingVertices(float azimuth, float elevation, float distance, float focalLength, int16_t centreX,
                                int16_t centreY);

// The two forms of the vertex loop, which give the same bits: the portable one, and on x86 with SSE3
// one whose truncations leave the coprocessor's control word alone. The best available is used.
enum class ProjectionLoop { Portable, Truncating };
bool ProjectionLoopAvailable(ProjectionLoop loop);
// Chooses the loop (ignored when it is not available); for tests and benchmarks.
void UseProjectionLoop(ProjectionLoop loop);
ProjectionLoop CurrentProjectionLoop();
