// Ramp factors that balance the two views' brightness through red-cyan and red-blue glasses.
#include "variants/two_eye/glasses_balance.h"

#include <algorithm>

#include "machine/numeric.h"

namespace {
constexpr long double TopLevel = 63;
}  // namespace

long double RightWeight(Glasses glasses) {
    switch (glasses) {
        case Glasses::RedCyan: return GreenWeight + BlueWeight;
        case Glasses::RedBlue: return BlueWeight;
        case Glasses::RedGreen: break;
    }
    return GreenWeight;
}

RampScales BalanceRamps(Glasses glasses, uint8_t leftTop, uint8_t rightTop) {
    RampScales scales;
    // A top level of 0 would make a divisor below zero, so such ramps keep both factors at 1.
    if (glasses == Glasses::RedGreen || leftTop == 0 || rightTop == 0) return scales;
    const long double left = RedWeight * leftTop;
    const long double right = RightWeight(glasses) * rightTop;
    // Red-cyan with both tops 63: 13.39 / 49.61 gives about 0.27, under the cap of 1, so only the
    // right ramp dims.
    scales.right = std::min(left / right, TopLevel / rightTop);
    // Reached when the cap won: red-blue with both tops 63 keeps right at 1 and sets left to 4.55
    // / 13.39, about 0.34.
    if (right * scales.right < left) scales.left = right * scales.right / left;
    return scales;
}

uint8_t ScaleLevel(uint8_t level, long double scale) {
    const int32_t scaled = TruncToInt32(static_cast<long double>(level) * scale);
    return static_cast<uint8_t>(std::clamp<int32_t>(scaled, 0, 63));
}
