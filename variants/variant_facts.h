// What a program declares about its own parts, for the tests that every program runs: each variant
// folder's facts.h defines ThisVariantFacts, which those tests check against the hooks it links.
#pragma once

struct VariantFacts {
    int startEyeStep;            // the EyeStep that VariantDefaults sets; 0: it leaves EyeStep alone
    bool clearResetsObjectBase;  // VariantClearMesh sets ObjectBase to 0 (else leaves it)
    int topShade;                // ShadeFaces shades 1..topShade
};
