// What the two-eye part adds to the command line and its help: --glasses, --eye-step and the eye
// step keys.
#pragma once

#include "variants/help_rows.h"
#include "variants/variant_option.h"

// --glasses KIND: sets ChosenGlasses (red-green by default).
extern const VariantOption GlassesOption;

// --eye-step N: sets StartEyeStep, the stereo strength at start (1 by default), -99 to 99.
extern const VariantOption EyeStepOption;

// The comma and full stop: eye step -1 / +1.
extern const ControlRow EyeStepKeys;
