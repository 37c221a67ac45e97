// The engine's state between tests.
#include "tests/support/engine_reset.h"

#include "mesh/store.h"

void ResetEngineForTest() {
    if (VertexTable == nullptr) velaroINIT();
    EngineDefaults();
    ClearMesh();
}
