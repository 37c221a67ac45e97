// The two-eye part's option and controls: --glasses for the palette, the eye step keys.
#include "variants/two_eye/command_line.h"

#include "variants/two_eye/glasses.h"

const VariantOption GlassesOption = {
    {"--glasses", "KIND", "red-green, red-cyan or red-blue",
     "red-green (default), red-cyan or red-blue: the colour of the right eye's view (the left one is red)",
     50},
    [](const std::string& value) { return GlassesFromName(value, ChosenGlasses); },
    [] { ChosenGlasses = Glasses::RedGreen; },
};

const ControlRow EyeStepKeys = {", .", "eye step"};
