// The mono viewer's palette: one ramp in entries 1..255, each entry mixing three separate ramps.
#include "machine/video.h"
#include "variants/variant.h"
#include "view/ramp.h"

namespace {
constexpr int RampLength = 255;
}  // namespace

void BuildPalette(float redPercent, float greenPercent, float bluePercent, uint8_t redBase,
                  uint8_t greenBase, uint8_t blueBase) {
    const float redStep = RampStep(redPercent, redBase, RampLength);
    const float greenStep = RampStep(greenPercent, greenBase, RampLength);
    const float blueStep = RampStep(bluePercent, blueBase, RampLength);
    for (int i = 1; i <= RampLength; ++i)
        WriteDacEntry(static_cast<uint8_t>(i), RampLevel(redBase, redStep, i),
                      RampLevel(greenBase, greenStep, i), RampLevel(blueBase, blueStep, i));
}
