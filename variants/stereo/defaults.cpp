// The stereo viewer's own engine defaults: the eye step starts at 1.
#include "mesh/store.h"
#include "variants/variant.h"

// Compat: the start-up sets EyeStep again (to StartEyeStep, 1 unless --eye-step says) before the first
// frame, so no picture of the program depends on this; it gives code that draws without the start-up
// (tests, benchmarks) the default eye step.
void VariantDefaults() { EyeStep = 1; }

void VariantClearMesh() {}
