// What every program's own parts do, for the program this test is built for: its defaults, its
// clearing and its shades, against the facts its variant folder declares.
#include <gtest/gtest.h>

#include VELARO_VARIANT_FACTS
#include "tests/support/variant_checks.h"

namespace {

TEST(ProgramParts, DefaultsAndClearMesh) { ExpectDefaultsAndClearMesh(ThisVariantFacts); }

TEST(ProgramParts, ShadesUpToItsTopShade) { ExpectShadesUpToTheTop(ThisVariantFacts); }

}  // namespace
