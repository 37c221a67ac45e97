// The stereo viewer's shading: shades 1..127, so that the right view's bytes (+128) form a second ramp.
#include "variants/variant.h"
#include "view/shade.h"

void ShadeFaces(float lightX, float lightY, float lightZ) { ShadeFacesWithTop(lightX, lightY, lightZ, 127); }
