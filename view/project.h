// The view transform: perspective factors, screen points and the far-to-near face order.
#pragma once

// Fills PerspectiveTable and ScreenTable for vertices 1..VertexCount and sorts FaceOrder 1..FaceCount
// from the farthest face (smallest sum of perspective factors) to the nearest.
void ProjectMesh(float azimuth, float elevation, float distance, float focalLength);

// The quicksort of FaceOrder by FaceDepth, ascending (called at the end of ProjectMesh).
void SortFaces();

// The sort keys of the last projection, one per face (entry f at index f - 1).
extern float FaceDepth[];
