// velaro-mono's facts for the tests every program runs: its clearing resets the object base, shades 1..255.
#pragma once

#include "variants/variant_facts.h"

constexpr VariantFacts ThisVariantFacts{0, true, 255};
