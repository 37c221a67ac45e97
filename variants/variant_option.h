// An option that a program adds to the shared ones: its row and the program's own state it sets.
#pragma once

#include <string>

#include "variants/help_rows.h"

struct VariantOption {
    OptionRow row;
    // Takes the value (empty for an option without one); false when it is not one of those expected.
    bool (*take)(const std::string& value);
    // Puts the default back: called for every row before a command line is read.
    void (*reset)();
};

// An option of a sibling program that this one does not have, so that it is named, not unknown.
struct ForeignOption {
    const char* name;     // "--glasses"
    const char* program;  // the program that has it: "velaro-stereo"
    const char* why;      // why this program has not: "this program shows one grey view"
};
