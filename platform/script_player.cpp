// The headless script player: mouse and keyboard come from a script, pictures go to PNG files.
#include "platform/script_player.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/picture_scale.h"
#include "platform/png_file.h"
#include "platform/program_exit.h"

namespace {

// Turns script text into a list of commands and plays them through the Backend interface. The
// whole text is split into words and parsed before a player exists, so a malformed line stops
// everything before any command has run. Playback is driven by ReadMouse alone: each poll that
// finds the key buffer empty advances the script up to the next mouse or key line, saving pictures
// on the way. Once the lines are used up, polls with an empty buffer push an Esc.
struct ScriptKey {
    uint8_t value;
    bool extended;
};

// `kind` decides which fields count: x, y and buttons for a mouse line, keys for a key line, path
// for a save line. The rest stay zero or empty.
struct ScriptLine {
    enum Kind { Mouse, Key, Save } kind;
    int number;  // line number in the script, for messages
    uint16_t x = 0, y = 0, buttons = 0;
    std::vector<ScriptKey> keys;
    std::string path;
};

// A run of blanks separates like a single one and no word is ever empty, so callers may read the
// first character of any word. A path with a blank in it becomes two words.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Plain decimal digits in 0..limit.
bool ParseNumber(const std::string& text, unsigned long limit, unsigned long& value) {
    // Six digits at most keep the sum far from overflow while still covering 65535. Leading zeros
    // count, so 0000007 is refused.
    if (text.empty() || text.size() > 6) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value <= limit;
}

// A word of one character stands for itself, so 5 is the digit with value 53, not code 5. Names
// match in lower case only. Both code:72 and scan:72 give 72, but only the second is extended,
// which makes it the same key as up.
bool ParseKey(const std::string& word, ScriptKey& key) {
    struct Named {
        const char* name;
        uint8_t value;
        bool extended;
    };
    static const Named names[] = {
        {"esc", 27, false}, {"enter", 13, false}, {"space", 32, false}, {"up", 72, true},
        {"down", 80, true}, {"left", 75, true},   {"right", 77, true},  {"home", 71, true},
        {"end", 79, true},  {"pgup", 73, true},   {"pgdn", 81, true},   {"ins", 82, true},
        {"del", 83, true},
    };
    if (word.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(word[0]);
        if (c < 33 || c > 126) return false;
        key = {c, false};
        return true;
    }
    for (const Named& n : names) {
        if (word == n.name) {
            key = {n.value, n.extended};
            return true;
        }
    }
    unsigned long value;
    if (word.compare(0, 5, "code:") == 0 && ParseNumber(word.substr(5), 255, value)) {
        key = {static_cast<uint8_t>(value), false};
        return true;
    }
    if (word.compare(0, 5, "scan:") == 0 && ParseNumber(word.substr(5), 255, value)) {
        key = {static_cast<uint8_t>(value), true};
        return true;
    }
    return false;
}

// Needs at least one word. On false the line may be partly filled, so the caller must discard it.
bool ParseLine(const std::vector<std::string>& words, ScriptLine& line) {
    // b starts at 0 because a mouse line may leave out the buttons, which then means none pressed.
    unsigned long x, y, b = 0;
    if (words[0] == "mouse") {
        if (words.size() < 3 || words.size() > 4) return false;
        if (!ParseNumber(words[1], 65535, x) || !ParseNumber(words[2], 65535, y)) return false;
        if (words.size() == 4 && !ParseNumber(words[3], 7, b)) return false;
        line.kind = ScriptLine::Mouse;
        line.x = static_cast<uint16_t>(x);
        line.y = static_cast<uint16_t>(y);
        line.buttons = static_cast<uint16_t>(b);
        return true;
    }
    if (words[0] == "key") {
        if (words.size() < 2) return false;
        line.kind = ScriptLine::Key;
        for (size_t i = 1; i < words.size(); ++i) {
            ScriptKey key;
            if (!ParseKey(words[i], key)) return false;
            line.keys.push_back(key);
        }
        return true;
    }
    if (words[0] == "save") {
        if (words.size() != 2) return false;
        line.kind = ScriptLine::Save;
        line.path = words[1];
        return true;
    }
    return false;
}

class ScriptPlayer : public Backend {
public:
    explicit ScriptPlayer(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {}

    bool Open() override { return true; }
    void Close() override {}
    void FrameChanged(bool) override {}
    void PumpInput() override {}
    void CrossShown() override {}
    bool SkipsWaits() const override { return true; }

    void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) override {
        // While keys are still waiting the script stands still and the last pointer state is
        // repeated, so no later line runs before the program has taken them.
        if (KeyBufferUsed() == 0) {
            while (next_ < lines_.size()) {
                const ScriptLine& line = lines_[next_++];
                // With the lines mouse 1 2, save a.png, mouse 3 4, the first poll returns 1 2; the
                // second saves the picture and then returns 3 4. The program thus gets to act on a
                // position before the save that follows it.
                if (Run(line)) break;
            }
            // The empty buffer is tested again because the last line may just have pushed keys;
            // Esc then waits until they are taken. An empty script gets its Esc on the first poll.
            if (next_ == lines_.size() && KeyBufferUsed() == 0) PushKeyByte(27);
        }
        buttons = buttons_;
        column = x_;
        row = y_;
    }

private:
    // Runs one line; true for a mouse or key line, which ends this poll's share of the script.
    bool Run(const ScriptLine& line) {
        switch (line.kind) {
            case ScriptLine::Mouse:
                x_ = line.x;
                y_ = line.y;
                buttons_ = line.buttons;
                return true;
            case ScriptLine::Key:
                // All keys of one line enter the buffer in the same poll.
                for (const ScriptKey& key : line.keys) PushKey(key.value, key.extended);
                return true;
            case ScriptLine::Save: {
                std::string reason;
                if (!SaveScaledPicture(line.path, reason)) {
                    ConsoleWriteError("Cannot save the picture as " + line.path + ": " + reason);
                    ExitProgram(1);
                }
                return false;
            }
        }
        return false;
    }

    std::vector<ScriptLine> lines_;
    // Index of the next line to run; it only grows.
    size_t next_ = 0;
    uint16_t x_ = 0, y_ = 0, buttons_ = 0;
};

}  // namespace

Backend* CreateScriptPlayerFromText(const std::string& text, std::string& message) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so messages match the numbers an editor shows.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::vector<std::string> words = SplitWords(raw);
        // Only a # that starts the first word makes a comment; in "key #" it is a key.
        if (words.empty() || words[0][0] == '#') continue;
        ScriptLine line{};
        line.number = number;
        if (!ParseLine(words, line)) {
            message = "line " + std::to_string(number) + ": malformed: " + raw;
            return nullptr;
        }
        lines.push_back(std::move(line));
    }
    // The caller owns the returned player.
    return new ScriptPlayer(std::move(lines));
}

Backend* CreateScriptPlayer(const std::string& path, std::string& message) {
    // Any readable file but a directory will do, so a script can also come from a pipe.
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined counts as no
    // directory here and is left for the open below to report.
    if (std::filesystem::is_directory(path, error)) {
        message = "cannot read the script: it is a directory";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        message = "cannot read the script: " + std::string(std::strerror(errno));
        return nullptr;
    }
    std::ostringstream text;
    // An empty file inserts nothing, which marks `text` as failed but leaves its string empty, so
    // it plays as an empty script.
    text << in.rdbuf();
    if (in.bad()) {
        message = "cannot read the script";
        return nullptr;
    }
    return CreateScriptPlayerFromText(text.str(), message);
}
