// The rows of the command line's tables: an option as --help and the messages describe it, a control.
#pragma once

struct OptionRow {
    const char* name;      // with its dashes: "--scale"
    const char* value;     // the value's name ("N", "FILE"); nullptr for an option without a value
    const char* expected;  // the values accepted, for messages; nullptr without a value
    const char* help;      // the --help text, one paragraph (the help wraps it)
    int place;             // its place in --help and in the list of options: the lowest first
};

// A line of the help's controls: the keys or buttons and what they do.
struct ControlRow {
    const char* keys;    // "/ *"
    const char* effect;  // "focal length"
};
