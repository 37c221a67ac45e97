// The stereo viewer's own engine defaults: the eye step starts at 1.
#include "mesh/store.h"

ViewRecord CurrentView = {0.0f, 0.0f, 0.0f, 0.0f};

void VariantDefaults() { EyeStep = 1; }

void VariantClearMesh() {}
