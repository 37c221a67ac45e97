// The stereo viewer's palette: a red ramp in entries 1..127 for the left view, a green one in
// 129..255 for the right view (cyan or blue for other glasses). The blue arguments are not used.
#include "platform/video.h"
#include "variants/variant.h"
#include "variants/two_eye/glasses.h"
#include "view/ramp.h"

namespace {
constexpr int RampLength = 127;
}  // namespace

void BuildPalette(float redPercent, float greenPercent, float /*bluePercent*/, uint8_t redBase,
                  uint8_t greenBase, uint8_t /*blueBase*/) {
    const float redStep = RampStep(redPercent, redBase, RampLength);
    for (int i = 1; i <= RampLength; ++i)
        WriteDacEntry(static_cast<uint8_t>(i), RampLevel(redBase, redStep, i), 0, 0);
    // The right ramp's levels are the green ramp's; the glasses say which primaries carry them.
    const float greenStep = RampStep(greenPercent, greenBase, RampLength);
    const bool green = ChosenGlasses != Glasses::RedBlue;
    const bool blue = ChosenGlasses != Glasses::RedGreen;
    for (int i = 1; i <= RampLength; ++i) {
        const uint8_t level = RampLevel(greenBase, greenStep, i);
        WriteDacEntry(static_cast<uint8_t>(i + 128), 0, green ? level : 0, blue ? level : 0);
    }
}
