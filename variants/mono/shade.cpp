// The mono viewer's shading: shades 1..255 on its one ramp.
#include "variants/variant.h"
#include "view/shade.h"

void ShadeFaces(float lightX, float lightY, float lightZ) { ShadeFacesWithTop(lightX, lightY, lightZ, 255); }
