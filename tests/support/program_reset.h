// A program's state between its tests: the engine's, then the program's own defaults on top.
#pragma once

#include "tests/support/engine_reset.h"
#include "variants/variant.h"

// ResetEngineForTest, then what the program itself adds to the defaults and to ClearMesh, as its
// start-up does (the test links one variant).
inline void ResetProgramForTest() {
    ResetEngineForTest();
    VariantDefaults();
    VariantClearMesh();
}
