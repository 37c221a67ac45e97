// The box scene of the start-up, prepared for viewing as the start-up does, for the drawing tests.
#pragma once

#include "mesh/box_scene.h"
#include "mesh/geometry.h"
#include "mesh/store.h"
#include "view/shade.h"

// The five boxes, centred on their gravity centre, with the light marker and the first shades
// (the light of the start-up, shades 1..topShade: 127 in the stereo viewer, 255 in the mono viewer).
inline void BuildBoxSceneForTest(int topShade) {
    ClearMesh();
    BuildBoxScene();
    float x = 0, y = 0, z = 0;
    GravityCenter(x, y, z);
    TranslateMesh(x, y, z);
    CreateLightMarker();
    ShadeFacesWithTop(40, 40, 40, topShade);
}
