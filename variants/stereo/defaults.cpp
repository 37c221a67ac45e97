// The stereo viewer's own engine defaults: the eye step starts at 1.
#include "mesh/store.h"
#include "variants/variant.h"

// Compat: the start-up sets EyeStep to 1 again before the first frame, so no picture of the program
// depends on this; it gives code that draws without the start-up (tests, benchmarks) the same eye step.
void VariantDefaults() { EyeStep = 1; }

void VariantClearMesh() {}
