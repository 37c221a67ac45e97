// The scene on screen kept aside while a file is read in its place, so that a failed read can put it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mesh/store.h"
#include "meshio/load_mesh.h"  // UpAxis

struct KeptScene {
    std::vector<Vertex> vertices;
    std::vector<Face> faces;
    int32_t objectBase = 0;
    int32_t markerVertexA = -1, markerVertexB = -1, markerFace = -1;
    uint8_t markerColour = 255;
    float markerLength = 50.0f;
    float gravityX = 0, gravityY = 0, gravityZ = 0;
    float azimuth = 0, elevation = 0, distance = 0, focal = 0;
    int16_t centerX = 160, centerY = 100, eyeStep = 1;
    float shadeDivisor = 1.0f;
    uint8_t shadeOffset = 0;
    std::string fileName;
    int16_t useBoxScene = 0;
    int exitCode = 0;
    bool fitHintWanted = false;
    UpAxis ownUp = UpAxis::File, shownUp = UpAxis::File;
    std::string shownPath;
    unsigned long long shownBytes = 0;
};

// A copy of the store, the view and the scene's name as they are now.
KeptScene KeepScene();
// Puts a kept scene back (store, view, name and title) as it was when kept.
void RestoreScene(const KeptScene& kept);
