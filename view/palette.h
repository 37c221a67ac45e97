// The palette ramps that give the shade bytes their colours.
#pragma once

#include <cstdint>

// Stereo: red ramp in entries 1..127, green ramp in 129..255 (blue arguments unused).
// Mono: one mixed ramp in entries 1..255. Entry 0 (and 128 in stereo) is left alone.
void BuildPalette(float redPercent, float greenPercent, float bluePercent, uint8_t redBase,
                  uint8_t greenBase, uint8_t blueBase);
