// The mono viewer's own engine defaults: no eye step; clearing the mesh also resets the object base.
#include "mesh/store.h"
#include "variants/variant.h"

void VariantDefaults() {}

// Compat: the mono viewer's ClearMesh also sets ObjectBase to 0. At its one call in the start-up the
// base is already 0 (nothing opens an object before the scene is built), so no picture shows it; the
// reset is kept so that clearing between scenes, as the tests do, starts from absolute numbers.
void VariantClearMesh() { ObjectBase = 0; }
