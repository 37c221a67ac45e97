// Command-line parsing: one table of options, the shared rows and the program's own, each given as
// --name VALUE or --name=VALUE; --help's option block is made from the same table.
#include "app/options.h"

#include <algorithm>
#include <cstring>

#include "app/help_wrap.h"
#include "app/key_table.h"
#include "frontends/script/script_reader.h"
#include "machine/utf8_text.h"
#include "variants/variant.h"

namespace {

// Plain decimal digits in first..last.
bool ParseWholeNumber(const std::string& text, long first, long last, int& result) {
    // Nine digits are at most 999999999, which fits a 32-bit long, so the sum below cannot
    // overflow. Leading zeros count towards the nine: 007 is read as 7, but ten digits are refused
    // whatever their value.
    if (text.empty() || text.size() > 9) return false;
    long value = 0;
    for (char c : text) {
        // Signs, blanks and decimal points are refused here too, so "+5" and "5 " are no numbers.
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The result is written only when the number is in range; on failure the caller's variable
    // keeps what it held.
    if (value < first || value > last) return false;
    result = static_cast<int>(value);
    return true;
}

// The texts of --turntable's row spell this limit out as 3600, so a change here has to be made
// there too.
constexpr int MostTurntableFrames = 3600;

// --up's help, naming the imported formats that the table of formats makes z-up.
const char* UpHelp() {
    // Built once, on the first call, and static so that the pointer handed out stays valid for the
    // whole run. Rules calls this while it is initialised, so the table of formats must be filled
    // by then.
    static const std::string help = [] {
        std::vector<std::string> zUp;
        for (size_t f = 0; f < FileFormatCount; ++f)
            if (FileFormats[f].reader != FormatReader::Ascii && FileFormats[f].up == UpAxis::PlusZ)
                zUp.push_back(FileFormats[f].name);
        // Joins the names as in a sentence: "A", "A and B", "A, B and C".
        std::string names;
        for (size_t k = 0; k < zUp.size(); ++k)
            names += (k == 0 ? "" : k + 1 == zUp.size() ? " and " : ", ") + zUp[k];
        return "the file's up axis, +X -X +Y -Y +Z or -Z, turned to point up in the first view (default: +Z for " +
               names + " files, +Y for the other imported formats; 3D Studio ASCII files are shown as read, "
               "which is -Z)";
    }();
    return help.c_str();
}

// A row that every program has: it takes its value into the options.
struct OptionRule {
    // A row whose value is nullptr is a plain switch: the parser refuses --name=VALUE for it and
    // hands take an empty string.
    OptionRow row;
    // Takes the value into the options; false when the value is not one of the expected ones.
    bool (*take)(Options& options, const std::string& value);
};

// The options every program has. A new shared option is one row here; a program's own option is a
// VariantOption in its folder or in one of its parts, listed by its ThisVariant(). The places of the
// shared rows leave room between them for the programs' own (--glasses is at 50, --eye-step at 55).
const OptionRule Rules[] = {
    {{"--script", "FILE", "a script file",
      "run without a window: mouse and keyboard come from FILE (standard input for -), pictures are saved "
      "where it says",
      10},
     [](Options& o, const std::string& v) {
         o.useScript = true;
         o.scriptPath = v;
         return true;
     }},
    {{"--output", "FILE", "a picture file name such as view.png",
      "save the first view as the indexed PNG picture FILE and end, without a window (nothing when the "
      "file cannot be shown)",
      20},
     [](Options& o, const std::string& v) {
         // An empty name can come from "--output=" or from an empty argument; it ends in the
         // message on a bad value.
         if (v.empty()) return false;
         o.useOutput = true;
         o.outputPath = v;
         return true;
     }},
    {{"--turntable", "N", "a whole number from 1 to 3600",
      "with --output: save N pictures, the azimuth growing by 360/N degrees from one to the next, named "
      "FILE with -000, -001, ... before its extension; the light turns with the view",
      30},
     [](Options& o, const std::string& v) { return ParseWholeNumber(v, 1, MostTurntableFrames, o.turntable); }},
    {{"--turntable-light", "KIND", "viewer or object",
      "viewer (default): the light stays where the viewer sees it; object: it stays on the object, which "
      "turns away from it",
      35},
     [](Options& o, const std::string& v) {
         // Checked before anything is stored. As both words write the same flag, the last
         // --turntable-light given wins.
         if (v != "viewer" && v != "object") return false;
         o.lightOnObject = v == "object";
         return true;
     }},
    {{"--scale", "N", "a whole number from 1 to 16",
      "window of N x (320 x 240) pixels (1 to 16, default 3; reduced to the largest that fits the "
      "desktop); pictures that --output and scripts save are then N x (320 x 240) too, as the window "
      "shows them (320 x 200 without --scale)",
      40},
     [](Options& o, const std::string& v) {
         // Kept beside the number because --scale 3 and no --scale give the same scale of 3, yet
         // pictures are saved in another size when the option was given.
         o.scaleGiven = ParseWholeNumber(v, 1, 16, o.scale);
         return o.scaleGiven;
     }},
    {{"--fit", nullptr, nullptr,
      "scale the scene so that it fills the first view as the boxes do (the default for files read "
      "through the importer)",
      60},
     [](Options& o, const std::string&) {
         // --fit and --no-fit write the same field, so the later one would quietly win;
         // CheckCombination finds the pair by the names given instead.
         o.import.fit = FitChoice::Fit;
         return true;
     }},
    {{"--no-fit", nullptr, nullptr,
      "keep the file's own units, scaled by 0.1 (the default for 3D Studio ASCII files)", 70},
     [](Options& o, const std::string&) {
         o.import.fit = FitChoice::NoFit;
         return true;
     }},
    {{"--up", "AXIS", "+X, -X, +Y, -Y, +Z or -Z",
      UpHelp(), 74},
     [](Options& o, const std::string& v) { return UpAxisFromName(v, o.import.up); }},
    {{"--faces", "N", "a whole number from 100 to 65535",
      "tables of N faces and N vertices (100 to 65535; default 65535 for an imported file, 3200 for "
      "the box scene and 3D Studio ASCII files): larger meshes keep more of their detail",
      76},
     [](Options& o, const std::string& v) { return o.facesGiven = ParseWholeNumber(v, 100, 65535, o.faces); }},
    {{"--import-limit", "SECONDS", "a whole number of seconds from 1 to 86400",
      "stop the importer after SECONDS of processor time or on the clock (default 30 and 3 for each "
      "megabyte of the file)",
      78},
     [](Options& o, const std::string& v) {
         // ParseWholeNumber writes an int while the setting is unsigned, so the number goes
         // through a local one; the range from 1 keeps the cast from meeting a negative value.
         int seconds = 0;
         if (!ParseWholeNumber(v, 1, 86400, seconds)) return false;
         o.import.seconds = static_cast<unsigned>(seconds);
         return true;
     }},
    {{"--fullscreen", nullptr, nullptr, "start in full screen (Alt+Enter or F11 toggles)", 80},
     [](Options& o, const std::string&) {
         o.fullscreen = true;
         return true;
     }},
    {{"--watch", nullptr, nullptr, "read the file again whenever it changes (the window only)", 90},
     [](Options& o, const std::string&) {
         o.watch = true;
         return true;
     }},
};

// The options the parser answers itself, last in --help.
const OptionRow FixedRows[] = {
    {"-h, --help", nullptr, nullptr, "show this help and exit", 0},
    {"--version", nullptr, nullptr, "show the version and exit", 0},
    {"--", nullptr, nullptr, "end of options", 0},
};

// One row of this program's table: a shared rule or one of the program's own options.
struct TableRow {
    // Points into the shared rule or the own option, whichever of the next two is set, so that
    // code which only needs the texts need not ask which it is.
    const OptionRow* row;
    const OptionRule* shared;  // one of these two
    const VariantOption* own;
};

// The shared rows and the program's own, in the order of their places.
std::vector<TableRow> ThisProgramsTable() {
    // The entries are pointers to rows that live elsewhere, so the vector can be built anew on
    // each call and returned by value.
    std::vector<TableRow> table;
    for (const OptionRule& rule : Rules) table.push_back({&rule.row, &rule, nullptr});
    const VariantDescription& variant = ThisVariant();
    for (int i = 0; i < variant.optionCount; ++i)
        table.push_back({&variant.options[i]->row, nullptr, variant.options[i]});
    // Own options were added last, so the places decide where they stand: one at 50 comes between
    // --scale (40) and --fit (60). At equal places the stable sort leaves the shared row first.
    std::stable_sort(table.begin(), table.end(),
                     [](const TableRow& a, const TableRow& b) { return a.row->place < b.row->place; });
    return table;
}

// The extensions of the formats the ASCII reader reads (ascii), or of those the help names among
// the importer's, from the table of formats.
std::string FormatExtensions(bool ascii, const char* between) {
    std::string list;
    for (size_t f = 0; f < FileFormatCount; ++f) {
        const FileFormat& format = FileFormats[f];
        // Every format of the ASCII reader is listed; one of the importer's only when it is marked
        // for the help.
        if (ascii != (format.reader == FormatReader::Ascii) || (!ascii && !format.namedInHelp)) continue;
        // A format with fewer extensions than the array has places leaves nullptr in the rest.
        for (const char* extension : format.extensions)
            if (extension != nullptr) list += (list.empty() ? "" : between) + std::string(extension);
    }
    return list;
}

// Starts from fresh options, so that nothing taken before the error reaches the caller with it.
Options Fail(const std::string& message) {
    Options failed;
    failed.action = Options::Error;
    failed.error = message;
    return failed;
}

// The options this program knows, for the message on an unknown one.
std::string KnownOptions(const std::vector<TableRow>& table) {
    // These names and the closing "--" are not in the table, since the parser answers them itself;
    // they have to be kept in step with FixedRows by hand.
    std::string list = "-h, --help, --version";
    for (const TableRow& t : table) list += std::string(", ") + t.row->name;
    return list + ", --";
}

// Names must match in full: "--turn" does not find --turntable. The pointer leads into the
// caller's table and is valid only as long as that is.
const TableRow* FindRow(const std::vector<TableRow>& table, const std::string& name) {
    for (const TableRow& t : table)
        if (name == t.row->name) return &t;
    return nullptr;
}

// Options that belong to another program; they are looked up only to say which program takes them
// and why.
const ForeignOption* FindForeign(const std::string& name) {
    const VariantDescription& variant = ThisVariant();
    for (int i = 0; i < variant.foreignOptionCount; ++i)
        if (name == variant.foreignOptions[i].name) return &variant.foreignOptions[i];
    return nullptr;
}

// Rules between options, once all are read; empty when they agree. GIVEN: the names of the options
// given, in order.
std::string CheckCombination(const Options& options, const std::vector<std::string>& given) {
    // A control character would make the picture's name another than the one shown.
    if (options.useOutput && HasControlCharacter(options.outputPath))
        return "bad value for --output: the name holds a control character (expected a picture file name "
               "without control characters: C0, DEL or C1)";
    // An accepted --turntable is at least 1, so a number above 0 means that it was given.
    if (options.turntable > 0 && !options.useOutput)
        return "option --turntable needs --output FILE (the name the pictures are numbered from)";
    if (options.useOutput && options.useScript)
        return "options --output and --script do not go together (expected one of them: --output makes "
               "pictures of the first view, a script saves them where it says)";
    // The names are stored without their values, as "--fit", so a plain comparison is enough; a
    // name given twice is simply there twice.
    const auto has = [&given](const char* name) { return std::find(given.begin(), given.end(), name) != given.end(); };
    if (has("--fit") && has("--no-fit"))
        return "options --fit and --no-fit do not go together (expected one of them: --fit scales the scene "
               "to the first view, --no-fit keeps the file's own units)";
    return "";
}

}  // namespace

// Reads the arguments from left to right and returns at the first one that settles the outcome.
// "--help --bad" therefore shows the help, while "--bad --help" is an error, and rules between
// options are not checked when help or version is asked for.
Options ParseOptions(int argc, char** argv) {
    const std::vector<TableRow> table = ThisProgramsTable();
    // Own options keep their values outside Options, so they are set back here; otherwise a second
    // call would start from what the first one took.
    for (const TableRow& t : table)
        if (t.own != nullptr) t.own->reset();
    Options options;
    std::vector<std::string> given;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An empty argument and a lone "-" count as file names, and after "--" so does everything,
        // which lets a file's name begin with a dash.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // Only the first plain argument counts; further ones are ignored.
            if (!options.hasMeshFile) {
                // A flag of its own, because an empty argument also counts as the file given.
                options.hasMeshFile = true;
                options.meshFile = arg;
            } else {
                options.ignoredFiles.push_back(arg);
            }
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            options.action = Options::Help;
            return options;
        }
        if (arg == "--version") {
            options.action = Options::Version;
            return options;
        }
        const size_t equals = arg.find('=');
        // For "--scale=4" the sign is at 7 and the name is "--scale"; without a sign, npos makes
        // this the whole argument. Only the first sign divides, so a value may hold others.
        const std::string name = arg.substr(0, equals);
        if (name == "--help" || name == "--version")
            return Fail("option " + name + " takes no value (got '" + arg + "')");
        // Arguments with a single dash, other than the -h answered above, skip both lookups and
        // end as unknown options.
        const bool longForm = arg.compare(0, 2, "--") == 0;
        const TableRow* found = longForm ? FindRow(table, name) : nullptr;
        const ForeignOption* foreign = longForm && found == nullptr ? FindForeign(name) : nullptr;
        if (foreign != nullptr)
            return Fail("option " + name + " is for " + foreign->program + " only: " + foreign->why +
                        " (expected one of " + KnownOptions(table) + ")");
        if (found == nullptr)
            return Fail("unknown option '" + name + "' (expected one of " + KnownOptions(table) + ")");
        const OptionRow& row = *found->row;
        std::string value;
        if (row.value == nullptr) {
            if (equals != std::string::npos)
                return Fail("option " + name + " takes no value (got '" + arg + "')");
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like: "--script -" gets its dash this
            // way, and "--output --fit" would name the picture "--fit". The step of i keeps it
            // from being read again as an argument.
            value = argv[++i];
        } else {
            return Fail("option " + name + " needs a value " + row.value + ": " + row.expected);
        }
        // Shared rules write into options; own ones get only the value and store it themselves.
        const bool taken = found->shared != nullptr ? found->shared->take(options, value) : found->own->take(value);
        if (!taken) return Fail("bad value for " + name + ": '" + value + "' (expected " + row.expected + ")");
        given.push_back(name);
    }
    // Checked after the loop because options may come in any order: --turntable may stand before
    // the --output it needs.
    const std::string conflict = CheckCombination(options, given);
    if (!conflict.empty()) return Fail(conflict);
    return options;
}

// Gives copies of the rows in the order of --help, without those the parser answers itself.
std::vector<OptionRow> ProgramOptionRows() {
    std::vector<OptionRow> rows;
    for (const TableRow& t : ThisProgramsTable()) rows.push_back(*t.row);
    return rows;
}

std::string UsageHint(const std::string& programName) {
    return "Try '" + programName + " --help' for the options and what they expect.";
}

// Takes the option block from the table that ParseOptions reads, so that a new row shows up here
// without further work. WrappedHelp ends its lines itself; only the blank lines and headings are
// added by hand.
std::string UsageText(const std::string& programName) {
    constexpr size_t OptionIndent = 20, ControlIndent = 28;
    const VariantDescription& variant = ThisVariant();
    std::string text = "Usage: " + programName + " [OPTIONS] [MESHFILE]\n";
    text += WrappedHelp("",
                        "View a mesh file (or, without MESHFILE and with an empty answer at the prompt, a "
                        "scene of five boxes), lit from one movable light. 3D Studio ASCII files (" +
                            FormatExtensions(true, ", ") +
                            " and any name the importer does not know) are read as they are; " +
                            FormatExtensions(false, " ") +
                            " and the importer's other formats are triangulated, welded and, when larger than "
                            "the tables (65535 vertices and faces for them, 3200 for the others), simplified to fit.",
                        0);
    text += WrappedHelp("", variant.picture, 0);
    text += "\nOptions (a value may also be given as --option=VALUE):\n";
    for (const TableRow& t : ThisProgramsTable()) {
        const OptionRow& row = *t.row;
        // "  --output FILE" has 15 characters and its help starts beside it at column 20; "
        // --turntable-light KIND" has 24, so it stands alone and its help begins below.
        text += WrappedHelp(std::string("  ") + row.name + (row.value != nullptr ? std::string(" ") + row.value : ""),
                            row.help, OptionIndent);
    }
    for (const OptionRow& row : FixedRows) text += WrappedHelp(std::string("  ") + row.name, row.help, OptionIndent);
    text += "\n" + std::string(ScriptFormatHelp()) + "\nControls:\n";
    // ControlHelpLines holds its own wording of these controls for the window's page, so a changed
    // control has to be changed in both.
    const ControlRow before[] = {
        {"left button", "turn the object"},
        {"right button", "move the light"},
        {"left and right buttons", "distance (column) and focal length (row)"},
        {"middle button", "move the centre"},
        {"Up Down, Home End", "elevation -1 +1, -10 +10"},
        {"Left Right, Delete PgDn", "azimuth +1 -1, +10 -10"},
        {"+ - or the mouse wheel", "distance"},
        {"/ *", "focal length"},
    };
    const auto addControl = [&text](const std::string& keys, const std::string& effect) {
        text += WrappedHelp("  " + keys, effect, ControlIndent);
    };
    for (const ControlRow& c : before) addControl(c.keys, c.effect);
    // The program's own controls come between the view's keys and those that move the object, as
    // on the window's help page.
    for (int i = 0; i < variant.controlCount; ++i) addControl(variant.controls[i].keys, variant.controls[i].effect);
    addControl("1 7  2 8  3 9", "move the object along x, y, z");
    // The window's own keys, from the key table.
    for (const KeyHelpLine& line : WindowKeyHelpLines()) addControl(line.keys, line.effect);
    addControl("Escape", "quit");
    text += "\n";
    text += WrappedHelp("",
                        "Exit codes: 0 the scene was shown; 1 an input/output error or a failure of the "
                        "display or of a picture save; 2 a usage error (bad option or script); 3 the named "
                        "mesh file was not shown (not found, not importable, or imported without a mesh): "
                        "the boxes were shown instead.",
                        0);
    return text;
}
