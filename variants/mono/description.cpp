// velaro-mono's own texts: one grey view.
#include <iterator>

#include "variants/variant.h"

namespace {
constexpr char MakersLine[] = "Made by the VELARO v4 team: flat-shaded meshes in greys, one view, for Linux.";
static_assert(sizeof MakersLine - 1 == 77, "the makers' line is 77 characters");

constexpr ForeignOption NotHere[] = {{"--glasses", "velaro-stereo", "this program shows one grey view"},
                                     {"--eye-step", "velaro-stereo", "this program shows one view"}};

constexpr VariantDescription Mono = {
    MakersLine,
    "One view in 37 greys.",
    nullptr,
    0,
    NotHere,
    static_cast<int>(std::size(NotHere)),
    nullptr,
    0,
    // The same room as velaro-stereo's, so that both programs fit a file to the same size.
    150,
    97,
};
}  // namespace

const VariantDescription& ThisVariant() { return Mono; }
