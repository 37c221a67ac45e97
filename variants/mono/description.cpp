// velaro-mono's own texts: one grey view.
#include "variants/variant.h"

namespace {
constexpr char MakersLine[] = "Made by the VELARO v4 team: flat-shaded meshes in greys, one view, for Linux.";
static_assert(sizeof MakersLine - 1 == 77, "the makers' line is 77 characters");

constexpr VariantDescription Mono = {
    MakersLine,
    "One view in 37 greys.",
    false,
};
}  // namespace

const VariantDescription& ThisVariant() { return Mono; }
