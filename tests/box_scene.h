// The box scene of the start-up, prepared for viewing as the start-up does, for the drawing tests.
#pragma once

#include "app/viewer.h"
#include "mesh/geometry.h"
#include "mesh/store.h"
#include "variants/variant.h"
#include "view/shade.h"

// The five boxes, centred on their gravity centre, with the light marker and the first shades.
inline void BuildBoxSceneForTest() {
    ClearMesh();
    BuildBoxScene();
    float x = 0, y = 0, z = 0;
    GravityCenter(x, y, z);
    TranslateMesh(x, y, z);
    CreateLightMarker();
    ShadeFaces(40, 40, 40);
}
