// The mono viewer's own engine defaults: no eye step; clearing the mesh also resets the object base.
#include "mesh/store.h"

void VariantDefaults() {}

void VariantClearMesh() { ObjectBase = 0; }
