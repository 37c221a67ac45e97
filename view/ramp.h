// One linear palette ramp: its step and the DAC level of each step, shared by both palettes.
#pragma once

#include <cstdint>

#include "machine/numeric.h"

// The step of a ramp of `length` entries climbing `percent` of the headroom above `base`, as a single:
// (percent / 100) x (63 - base) / length.
inline float RampStep(float percent, uint8_t base, int length) {
    return static_cast<float>(percent / 100.0L * (63 - base) / length);
}

// The level of step i (1..length): base + trunc(i x step). Levels wrap to a byte; the DAC keeps six bits.
inline uint8_t RampLevel(uint8_t base, float step, int i) {
    return static_cast<uint8_t>(WrapAdd(base, TruncToInt32(static_cast<long double>(i) * step)));
}
