// velaro-stereo's own texts: two eye views for glasses, with the eye step keys and --glasses.
#include "variants/variant.h"

namespace {
constexpr char MakersLine[] = "Made by the VELARO v4 team: flat-shaded meshes in red/green stereo for Linux.";
static_assert(sizeof MakersLine - 1 == 77, "the makers' line is 77 characters");

constexpr VariantDescription Stereo = {
    MakersLine,
    "Two eye views in a checkerboard of red and green (or cyan or blue) pixels, for glasses.",
    true,
};
}  // namespace

const VariantDescription& ThisVariant() { return Stereo; }
