// The parser of script lines: the commands, their words, the key names, and what a message
// says when a word cannot be read.
#include <cstring>
#include <string_view>

#include "frontends/script/script_reader.h"
#include "machine/utf8_text.h"

namespace {

// Turns one script line at a time into a ScriptCommand, or into a message that names the bad word
// and then says what the command needs. ParseScriptLine splits the line into views of the caller's
// text and chooses a parser by the first word. That parser checks the other words through
// ParseNumber, ParseDecimal or ParseKey and fills only the fields its command uses, so a reused
// ScriptCommand keeps old values in the rest. No state is kept between calls, which lets a file be
// checked in one pass and parsed again while it plays.
const char* const MouseForm = "mouse needs X Y [B]: X and Y from 0 to 65535, B from 0 to 7";
const char* const KeyForm =
    "key needs K [K ...]: each a character from ! to ~, esc, enter, space, up, down, left, right, home, "
    "end, pgup, pgdn, ins, del, code:N or scan:N with N from 0 to 255";
const char* const SaveForm = "save needs FILE: one path without blanks or control characters";
const char* const ViewForm =
    "view needs AZ EL DIST [FOCAL]: decimal numbers such as 90, -30 or 60.5 from -1000000 to 1000000";
const char* const ReleaseForm = "release takes no words: it lets every mouse button go";
const char* const OpenForm = "open needs FILE: one path without blanks or control characters";
const char* const Commands = "the commands are mouse, key, save, view, release, open, reload, reset and fit";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words of the line, split at blanks and tabs; a word starting with # and everything after it
// are a comment.
std::vector<std::string_view> SplitWords(std::string_view line) {
    // The words are views into line, not copies, and are valid only as long as its text is. A #
    // ends the line only at the start of a word: "mouse 1 2 #x" gives three words, while "save
    // a#b.png" keeps its whole path.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size() || line[i] == '#') break;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Plain decimal digits (any number of them, leading zeros too) in 0..limit.
bool ParseNumber(std::string_view text, unsigned long limit, unsigned long& value) {
    // Signs, blanks and the empty word are refused. With limit 255, "2561" goes 2, 25, 256, and
    // the last digit makes 2561, which is cut back to 256, so the result is still too large. value
    // is overwritten even when the word is refused.
    if (text.empty()) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
        if (value > limit) value = limit + 1;  // stays too large, never overflows
    }
    return value <= limit;
}

// A decimal number with an optional sign and an optional fraction (no exponent), at most
// ViewLimit in size. Read the same in every locale.
constexpr long double ViewLimit = 1000000;

bool ParseDecimal(std::string_view text, float& value) {
    size_t i = 0;
    // The sign is kept apart and applied at the end, so that fraction digits are added to a
    // positive number: "-0.5" becomes 0.5 and then -0.5.
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    long double whole = 0, scale = 1;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        digits = true;
        if (point) {
            // Each digit after the point weighs a tenth of the one before: "60.5" reaches 60, then
            // scale is 0.1 and 5 * 0.1 is added.
            scale /= 10;
            whole += (c - '0') * scale;
        } else {
            whole = whole * 10 + (c - '0');
            // Stopping here keeps a long run of digits from growing the number without bound.
            if (whole > ViewLimit) return false;
        }
    }
    // A lone sign or point has no digits and is refused, while "5." and ".5" are accepted. The
    // limit is tested again because a fraction can pass it: 1000000.5 gets through the loop and
    // fails here.
    if (!digits || whole > ViewLimit) return false;
    value = static_cast<float>(negative ? -whole : whole);
    return true;
}

// ASCII letters compared without their case.
bool SameName(std::string_view a, const char* b) {
    // Only a is put into lower case, so b must be written in lower case or it can never match.
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// With extended false, value is a character code; with extended true, it is the number of an
// extended key. The word up therefore gives the same key as scan:72, and esc the same as code:27.
struct NamedKey {
    const char* name;
    uint8_t value;
    bool extended;
    InputKey named;  // the desktop's key of that name, for the keys the program may claim
};

// Key names, with the spellings the help and the desktop use for the same keys.
constexpr InputKey NoName = InputKey::None;
// Names are in lower case, as SameName needs, and longer than one character, because ParseKey
// takes a one-character word as that character before it looks here. Several spellings may share
// one key, as pgup, pageup and prior do.
constexpr NamedKey KeyNames[] = {
    {"esc", 27, false, NoName},      {"escape", 27, false, NoName},   {"enter", 13, false, NoName},
    {"return", 13, false, NoName},   {"space", 32, false, NoName},    {"tab", 9, false, NoName},
    {"backspace", 8, false, NoName}, {"plus", '+', false, NoName},    {"minus", '-', false, NoName},
    {"asterisk", '*', false, NoName}, {"slash", '/', false, NoName},  {"comma", ',', false, NoName},
    {"period", '.', false, NoName},  {"up", 72, true, NoName},        {"down", 80, true, NoName},
    {"left", 75, true, NoName},      {"right", 77, true, NoName},     {"home", 71, true, NoName},
    {"end", 79, true, NoName},       {"pgup", 73, true, NoName},      {"pageup", 73, true, NoName},
    {"prior", 73, true, NoName},     {"pgdn", 81, true, NoName},      {"pagedown", 81, true, NoName},
    {"next", 81, true, NoName},      {"ins", 82, true, NoName},       {"insert", 82, true, NoName},
    {"del", 83, true, NoName},       {"delete", 83, true, NoName},
    {"f1", 59, true, InputKey::F1},  {"f2", 60, true, InputKey::F2},  {"f3", 61, true, InputKey::F3},
    {"f4", 62, true, InputKey::F4},  {"f5", 63, true, InputKey::F5},  {"f6", 64, true, InputKey::F6},
    {"f7", 65, true, InputKey::F7},  {"f8", 66, true, InputKey::F8},  {"f9", 67, true, InputKey::F9},
    {"f10", 68, true, InputKey::F10},
};

// WindowKey is kept apart from Unknown so that ParseKeys can point to the save command instead of
// calling the word unreadable.
enum class KeyRead { Ok, Unknown, WindowKey };

// Tries the readings in order: a single character, a name from the table, a key of the window,
// then code:N and scan:N. key is set only when the result is Ok. A single character keeps its
// case, so a and A are different keys, and a digit is the character itself: 7 gives character 55,
// not code 7.
KeyRead ParseKey(std::string_view word, ScriptKey& key) {
    if (word.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(word[0]);
        if (c < 33 || c > 126) return KeyRead::Unknown;
        key = {c, false};
        return KeyRead::Ok;
    }
    for (const NamedKey& n : KeyNames) {
        if (SameName(word, n.name)) {
            key = {n.value, n.extended, n.named};
            return KeyRead::Ok;
        }
    }
    // Keys the window keeps for itself never reach the keyboard: a script has its own commands.
    for (const char* own : {"f11", "f12", "print"})
        if (SameName(word, own)) return KeyRead::WindowKey;
    unsigned long value;
    // SameName compares lengths first, so a word shorter than five characters fails there and
    // substr(5) is never reached with a position past its end. The word "code:" alone leaves an
    // empty number, which ParseNumber refuses.
    if (SameName(word.substr(0, 5), "code:") && ParseNumber(word.substr(5), 255, value)) {
        key = {static_cast<uint8_t>(value), false};
        return KeyRead::Ok;
    }
    // named stays InputKey::None here. scan:60 has the same value as f2 but does not carry
    // InputKey::F2, the field by which the player asks whether the program claims a key.
    if (SameName(word.substr(0, 5), "scan:") && ParseNumber(word.substr(5), 255, value)) {
        key = {static_cast<uint8_t>(value), true};
        return KeyRead::Ok;
    }
    return KeyRead::Unknown;
}

// A word as a message quotes it: control characters (C0, DEL, and C1 written as UTF-8, both its
// bytes) as \xNN, at most 200 characters.
std::string Quoted(std::string_view word) {
    static const char hex[] = "0123456789abcdef";
    // The two hex digits come from the high and the low half of the byte: 27 is 0x1B and is
    // written \x1b.
    const auto escaped = [](unsigned char c) {
        return std::string("\\x") + hex[c >> 4] + hex[c & 15];
    };
    std::string text = "'";
    size_t shown = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        // Counts source characters, not the length of the output: an escaped byte adds four
        // characters to the text but one to the count, and so does a C1 pair. The 201st is
        // replaced by the dots.
        if (++shown > 200) {
            text += "...";
            break;
        }
        // Looks one byte ahead, because 0xC2 also starts printable characters: 0xC2 0x85 is a
        // control character and is escaped, 0xC2 0xA9 is not and is copied.
        const bool c1 = c == 0xC2 && i + 1 < word.size() && static_cast<unsigned char>(word[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(word[i + 1]) <= 0x9F;
        if (c1) {
            // The ++i takes the second byte of the pair along, so the loop does not visit it
            // again.
            text += escaped(c) + escaped(static_cast<unsigned char>(word[++i]));
        } else if (c < 32 || c == 127) {
            text += escaped(c);
        } else {
            text += static_cast<char>(c);
        }
    }
    return text + "'";
}

// Returns the kind as well, so that a parser can fill the message and leave in one statement.
ScriptLineKind Malformed(std::string& expected, const std::string& problem, const char* form) {
    expected = problem + "; " + form;
    return ScriptLineKind::Malformed;
}

// Words are read before they are counted, so an unreadable word is reported ahead of a missing or
// surplus one. command is written only after all checks have passed. B may be left out and is then
// 0: "mouse 160 100" reports no button.
ScriptLineKind ParseMouse(const std::vector<std::string_view>& w, ScriptCommand& command, std::string& expected) {
    static const char* const names[] = {"X", "Y", "B"};
    static const unsigned long limits[] = {65535, 65535, 7};
    unsigned long values[3] = {0, 0, 0};
    for (size_t i = 1; i < w.size() && i <= 3; ++i)
        if (!ParseNumber(w[i], limits[i - 1], values[i - 1]))
            return Malformed(expected, "cannot read " + Quoted(w[i]) + " as " + names[i - 1], MouseForm);
    // w[0] is the command's own name, so the size less one is the index of the first missing word:
    // "mouse 5" has two words and names[1], Y, is reported.
    if (w.size() < 3) return Malformed(expected, std::string(names[w.size() - 1]) + " is missing", MouseForm);
    if (w.size() > 4) return Malformed(expected, Quoted(w[4]) + " is one word too many", MouseForm);
    command.kind = ScriptCommand::Mouse;
    command.x = static_cast<uint16_t>(values[0]);
    command.y = static_cast<uint16_t>(values[1]);
    command.buttons = static_cast<uint16_t>(values[2]);
    return ScriptLineKind::Command;
}

// The old keys are cleared first because callers reuse the same command from line to line. One bad
// word refuses the whole line, and command then holds the keys read before it, so it must not be
// used after Malformed.
ScriptLineKind ParseKeys(const std::vector<std::string_view>& w, ScriptCommand& command, std::string& expected) {
    command.kind = ScriptCommand::Key;
    command.keys.clear();
    for (size_t i = 1; i < w.size(); ++i) {
        ScriptKey key;
        switch (ParseKey(w[i], key)) {
            case KeyRead::Ok:
                command.keys.push_back(key);
                break;
            case KeyRead::WindowKey:
                return Malformed(expected,
                                 Quoted(w[i]) + " is one of the window's own keys (a script saves a picture "
                                                "with save FILE)",
                                 KeyForm);
            case KeyRead::Unknown:
                return Malformed(expected, "cannot read " + Quoted(w[i]) + " as a key", KeyForm);
        }
    }
    if (command.keys.empty()) return Malformed(expected, "no key is given", KeyForm);
    return ScriptLineKind::Command;
}

// A save or an open line: one path.
ScriptLineKind ParsePath(const std::vector<std::string_view>& w, ScriptCommand::Kind kind, const char* form,
                         ScriptCommand& command, std::string& expected) {
    // The count includes the command's name, so a valid line has exactly two words. A path with a
    // blank in it arrives as three or more and is refused.
    if (w.size() < 2) return Malformed(expected, "FILE is missing", form);
    if (w.size() > 2) return Malformed(expected, Quoted(w[2]) + " is one word too many", form);
    // A NUL byte or another control character would make the file another name than the line's.
    if (HasControlCharacter(w[1]))
        return Malformed(expected, "cannot read " + Quoted(w[1]) + " as a path", form);
    command.kind = kind;
    // Copies the characters, because the view points into the line buffer, which the next line
    // overwrites.
    command.path.assign(w[1].data(), w[1].size());
    return ScriptLineKind::Command;
}

// Follows the pattern of ParseMouse, with three numbers required and the fourth optional.
ScriptLineKind ParseView(const std::vector<std::string_view>& w, ScriptCommand& command, std::string& expected) {
    static const char* const names[] = {"AZ", "EL", "DIST", "FOCAL"};
    float values[4] = {0, 0, 0, 0};
    for (size_t i = 1; i < w.size() && i <= 4; ++i)
        if (!ParseDecimal(w[i], values[i - 1]))
            return Malformed(expected, "cannot read " + Quoted(w[i]) + " as " + names[i - 1], ViewForm);
    if (w.size() < 4) return Malformed(expected, std::string(names[w.size() - 1]) + " is missing", ViewForm);
    if (w.size() > 5) return Malformed(expected, Quoted(w[5]) + " is one word too many", ViewForm);
    command.kind = ScriptCommand::View;
    command.azimuth = values[0];
    command.elevation = values[1];
    command.distance = values[2];
    // Tells a missing FOCAL from a given 0, since values[3] is 0 in both cases: "view 1 6 60"
    // gives false, "view 1 6 60 0" gives true.
    command.focalGiven = w.size() == 5;
    command.focal = values[3];
    return ScriptLineKind::Command;
}

}  // namespace

// expected is set only for Malformed, and command is left untouched for Blank. Command names are
// compared exactly, so Mouse is unknown although key names may be in any case.
ScriptLineKind ParseScriptLine(const char* text, size_t length, ScriptCommand& command, std::string& expected) {
    std::string_view line(text, length);
    // Lines may end in CR LF and the stream takes off only the LF. Without this the CR would stick
    // to the last word, and a number or key there would be refused. One CR is removed, no more.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) return ScriptLineKind::Blank;
    const std::string_view name = words[0];
    if (name == "mouse") return ParseMouse(words, command, expected);
    if (name == "key") return ParseKeys(words, command, expected);
    if (name == "save") return ParsePath(words, ScriptCommand::Save, SaveForm, command, expected);
    if (name == "open") return ParsePath(words, ScriptCommand::Open, OpenForm, command, expected);
    if (name == "view") return ParseView(words, command, expected);
    // The commands of one word.
    static const struct {
        const char* name;
        ScriptCommand::Kind kind;
        const char* form;
    } bare[] = {
        {"release", ScriptCommand::Release, ReleaseForm},
        {"reload", ScriptCommand::Reload, "reload takes no words: it reads the file shown again"},
        {"reset", ScriptCommand::Reset, "reset takes no words: it goes back to the first view"},
        {"fit", ScriptCommand::Fit, "fit takes no words: it reads the file again, fitted to the first view"},
    };
    // These commands differ only in kind and message, so another one-word command needs a row
    // here, its kind, and its name in the Commands text.
    for (const auto& b : bare) {
        if (name != b.name) continue;
        if (words.size() > 1) return Malformed(expected, Quoted(words[1]) + " is one word too many", b.form);
        command.kind = b.kind;
        return ScriptLineKind::Command;
    }
    expected = "unknown command " + Quoted(name) + ": " + Commands;
    return ScriptLineKind::Malformed;
}

// This is fixed text, not built from the tables above: a changed range, key name or command has to
// be repeated here and in the form strings.
const char* ScriptFormatHelp() {
    return "Script lines (one a line; blank lines and words from # to the end of the line\n"
           "are ignored, so the key # is written code:35):\n"
           "  mouse X Y [B]   the mouse service reports column X, row Y (0 to 65535; the\n"
           "                  picture's columns are 0 to 319 and its rows 0 to 199) and\n"
           "                  buttons B (0 to 7), held until the next mouse or release\n"
           "                  line: 1 left: turns the object (azimuth 2X, elevation 2Y,\n"
           "                  degrees); 2 right: moves the light; 3 left and right:\n"
           "                  distance X, focal length 10Y; 4 middle: moves the\n"
           "                  projection centre to (X, Y)\n"
           "  release         lets every button go (the mouse stays where it is)\n"
           "  key K [K ...]   keys in turn, each a character (! to ~) or a name, in any\n"
           "                  case: Esc Enter Space Up Down Left Right Home End PgUp\n"
           "                  (PageUp) PgDn (PageDown) Ins (Insert) Del (Delete) Plus\n"
           "                  Minus Tab F1 ... F10, code:N (character N) or scan:N\n"
           "                  (extended key N, 0 to 255); F2, F3 and F5 do what reset,\n"
           "                  fit and reload do, F4 turns the file to the next up axis\n"
           "  view AZ EL DIST [FOCAL]\n"
           "                  sets azimuth, elevation (degrees), distance and focal\n"
           "                  length (kept when not given); the first view is\n"
           "                  view 1 6 60 179\n"
           "  save FILE       writes the screen as an indexed PNG (N x (320 x 200) with\n"
           "                  --scale N, N x (320 x 240) with --crt-aspect too, else\n"
           "                  320 x 200)\n"
           "  open FILE       shows FILE in place of the scene, as a file dropped on the\n"
           "                  window does (the scene stays when FILE cannot be shown)\n"
           "  reload          reads the file shown again, at its first view (F5)\n"
           "  reset           back to the first view (F2)\n"
           "  fit             reads the file again, fitted to the first view as --fit\n"
           "                  does (F3)\n"
           "Numbers of mouse and key are plain decimal digits (leading zeros allowed). The\n"
           "script may come from standard input (--script -).\n";
}
