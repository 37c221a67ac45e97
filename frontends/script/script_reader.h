// Scripts of the headless player: lines read as a stream with a cap on their length (script_lines),
// parsed (script_parser), checked whole before anything runs, and played back one command at a time
// (script_sources).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/input_events.h"

// The longest script line, its line end not counted.
constexpr size_t MaxScriptLineLength = 65536;
// The most a script that cannot be read twice (a pipe, standard input) may keep of its commands.
constexpr size_t MaxStoredScriptBytes = size_t{64} << 20;

struct ScriptKey {
    uint8_t value;
    bool extended;
    InputKey named = InputKey::None;  // the desktop's key a name stands for (F1 ... F10), if any
};

struct ScriptCommand {
    enum Kind : uint8_t { Mouse, Key, Save, View, Release, Open, Reload, Reset, Fit } kind = Mouse;
    long long line = 0;  // line number in the script, for messages
    uint16_t x = 0, y = 0, buttons = 0;
    float azimuth = 0, elevation = 0, distance = 0, focal = 0;  // a view line's numbers
    bool focalGiven = false;
    std::vector<ScriptKey> keys;
    std::string path;  // a save or an open line's file
};

enum class ScriptLineKind { Blank, Command, Malformed };

// Parses one line (without its line end; a CR before it is allowed). Blank and comment lines give
// Blank (so does a line of only a comment: a word starting with # and the rest of the line); a
// malformed line gives Malformed with `expected` naming the word that could not be read (or the one
// missing), then what the command needs.
ScriptLineKind ParseScriptLine(const char* text, size_t length, ScriptCommand& command, std::string& expected);

// The commands of a checked script, one at a time.
class ScriptSource {
public:
    virtual ~ScriptSource() = default;
    // The next command; false at the end of the script. A failure while playing (the file can no
    // longer be read, or it changed since it was checked) ends the program with a message.
    virtual bool Next(ScriptCommand& command) = 0;
};

// Opens and checks a script: a file by name, or standard input for "-". A regular file is checked
// in a first pass and read again while it plays; anything else (a pipe, a device, standard input)
// is kept as compact commands. On a read failure, a malformed or too long line, or a script too
// large to keep, returns nullptr with a message (the line number first where there is one).
std::unique_ptr<ScriptSource> OpenScript(const std::string& path, std::string& message);

// A checked script from text in memory.
std::unique_ptr<ScriptSource> ScriptFromText(const std::string& text, std::string& message);

// The script lines as --help lists them.
const char* ScriptFormatHelp();
