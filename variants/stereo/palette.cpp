// The stereo viewer's palette: a red ramp in entries 1..127 for the left view, a green one in
// 129..255 for the right view (cyan or blue for other glasses). The blue arguments are not used.
#include "machine/video.h"
#include "variants/variant.h"
#include "variants/two_eye/glasses.h"
#include "variants/two_eye/glasses_balance.h"
#include "view/ramp.h"

namespace {
constexpr int RampLength = 127;
}  // namespace

void BuildPalette(float redPercent, float greenPercent, float /*bluePercent*/, uint8_t redBase,
                  uint8_t greenBase, uint8_t /*blueBase*/) {
    const float redStep = RampStep(redPercent, redBase, RampLength);
    const float greenStep = RampStep(greenPercent, greenBase, RampLength);
    // Red-cyan and red-blue scale the ramps so that both eyes' brightest shades look about as bright
    // through their filters; red-green keeps its levels as they are.
    const RampScales scales = BalanceRamps(ChosenGlasses, RampLevel(redBase, redStep, RampLength),
                                           RampLevel(greenBase, greenStep, RampLength));
    for (int i = 1; i <= RampLength; ++i) {
        uint8_t level = RampLevel(redBase, redStep, i);
        if (scales.left != 1) level = ScaleLevel(level, scales.left);
        WriteDacEntry(static_cast<uint8_t>(i), level, 0, 0);
    }
    // The right ramp's levels are the green ramp's; the glasses say which primaries carry them.
    const bool green = ChosenGlasses != Glasses::RedBlue;
    const bool blue = ChosenGlasses != Glasses::RedGreen;
    for (int i = 1; i <= RampLength; ++i) {
        uint8_t level = RampLevel(greenBase, greenStep, i);
        if (scales.right != 1) level = ScaleLevel(level, scales.right);
        WriteDacEntry(static_cast<uint8_t>(i + 128), 0, green ? level : 0, blue ? level : 0);
    }
}
