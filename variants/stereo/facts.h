// velaro-stereo's facts for the tests every program runs: eye step 1 from the start, shades 1..127.
#pragma once

#include "variants/variant_facts.h"

constexpr VariantFacts ThisVariantFacts{1, false, 127};
