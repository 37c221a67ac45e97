// The two-eye part's options and controls: --glasses for the palette, --eye-step for the stereo
// strength at start, the eye step keys.
#include "variants/two_eye/command_line.h"

#include <cstdint>

#include "mesh/store.h"
#include "variants/two_eye/glasses.h"

namespace {

constexpr int MostEyeStep = 99;

// A whole number from -MostEyeStep to MostEyeStep: plain decimal digits (at most nine, as every
// number of the command line) after an optional sign.
bool ParseEyeStep(const std::string& text, int16_t& result) {
    const size_t skip = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() == skip || text.size() - skip > 9) return false;
    long magnitude = 0;
    for (size_t i = skip; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        magnitude = magnitude * 10 + (text[i] - '0');
    }
    if (magnitude > MostEyeStep) return false;
    result = static_cast<int16_t>(text[0] == '-' ? -magnitude : magnitude);
    return true;
}

}  // namespace

const VariantOption GlassesOption = {
    {"--glasses", "KIND", "red-green, red-cyan or red-blue",
     "red-green (default), red-cyan or red-blue: the colour of the right eye's view (the left one is red)",
     50},
    [](const std::string& value) { return GlassesFromName(value, ChosenGlasses); },
    [] { ChosenGlasses = Glasses::RedGreen; },
};

const VariantOption EyeStepOption = {
    {"--eye-step", "N", "a whole number from -99 to 99",
     "the stereo strength at start, in quarter degrees (-99 to 99, default 1; the , and . keys change it)",
     55},
    [](const std::string& value) { return ParseEyeStep(value, StartEyeStep); },
    [] { StartEyeStep = 1; },
};

const ControlRow EyeStepKeys = {", .", "eye step"};
