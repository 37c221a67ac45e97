// velaro-stereo's own texts: two eye views for glasses, with the eye step keys, --glasses and --eye-step.
#include <iterator>

#include "variants/two_eye/command_line.h"
#include "variants/variant.h"

namespace {
constexpr char MakersLine[] = "Made by the VELARO v4 team: flat-shaded meshes in red/green stereo for Linux.";
static_assert(sizeof MakersLine - 1 == 77, "the makers' line is 77 characters");

constexpr const VariantOption* Options[] = {&GlassesOption, &EyeStepOption};
constexpr const ControlRow* Controls = &EyeStepKeys;

constexpr VariantDescription Stereo = {
    MakersLine,
    "Two eye views in a checkerboard of red and green (or cyan or blue) pixels, for glasses.",
    Options,
    static_cast<int>(std::size(Options)),
    nullptr,
    0,
    Controls,
    1,
    // The two views lie 5 pixels and a quarter degree apart, so 10 columns are kept free at the sides
    // and 3 rows at the top and bottom.
    150,
    97,
};
}  // namespace

const VariantDescription& ThisVariant() { return Stereo; }
