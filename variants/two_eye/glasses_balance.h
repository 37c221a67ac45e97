// Balanced anaglyph ramps: each eye's brightest shade about as bright through its filter.
#pragma once

#include <cstdint>

#include "variants/two_eye/glasses.h"

// The luminance of each primary (ITU-R BT.709), applied to the DAC levels: what an eye sees of a
// level through a filter that passes only that primary.
constexpr long double RedWeight = 0.2126L;
constexpr long double GreenWeight = 0.7152L;
constexpr long double BlueWeight = 0.0722L;

// The luminance weight of the right view's primaries for these glasses: green, green and blue, or blue.
long double RightWeight(Glasses glasses);

// Factors on the levels of the two ramps.
struct RampScales {
    long double left = 1, right = 1;
};

// For red-green nothing changes (both 1). Otherwise the right ramp is scaled so that its top level
// (rightTop) seen through its filter is as bright as the red ramp's (leftTop) through red; when that
// would take it past the DAC's 63, it stops there and the red ramp is dimmed to match instead (red
// through red outshines blue through blue even at full blue).
RampScales BalanceRamps(Glasses glasses, uint8_t leftTop, uint8_t rightTop);

// trunc(level x scale), at most 63.
uint8_t ScaleLevel(uint8_t level, long double scale);
