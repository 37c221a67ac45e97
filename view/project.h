// The view transform: perspective factors, screen points and the far-to-near face order.
#pragma once

#include <cstdint>

// Fills PerspectiveTable and ScreenTable for vertices 1..VertexCount, each point placed around the
// screen centre (centreX, centreY), and sorts FaceOrder 1..FaceCount from the farthest face (smallest
// sum of perspective factors) to the nearest.
void ProjectMesh(float azimuth, float elevation, float distance, float focalLength, int16_t centreX,
                 int16_t centreY);
