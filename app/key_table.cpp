// The table of the window's own keys, and the help lines made from it.
#include "app/key_table.h"

#include <algorithm>

namespace {

// With no modifiers named, the chord matches whatever else is held, since anything masked with 0
// is 0.
constexpr KeyChord Key(InputKey key, uint8_t modifiers = 0) { return {key, modifiers}; }

// In the order of the help page.
const std::vector<WindowKeyRow> Table = {
    {WindowAction::ShowHelp, {Key(InputKey::F1)}, "F1", "this help", "F1", "help", 3},
    {WindowAction::FirstView, {Key(InputKey::F2)}, "F2", "back to the first view", "F2", "first view", 3},
    {WindowAction::Fit, {Key(InputKey::F3)}, "F3", "fit the object", "F3", "fit", 3},
    {WindowAction::TurnUp, {Key(InputKey::F4)}, "F4", "next up axis (kept)", "F4",
     "next up axis (remembered)", 3},
    {WindowAction::Reload, {Key(InputKey::F5)}, "F5", "read the file again", "F5", "read the file again", 3},
    {WindowAction::FullScreen,
     {Key(InputKey::F11), Key(InputKey::Enter, AltHeld), Key(InputKey::KeypadEnter, AltHeld)},
     "F11", "full screen", "Alt+Enter or F11", "full screen on / off", 5},
    {WindowAction::SaveShownPicture, {Key(InputKey::F12)}, "F12", "save the picture as shown", "F12",
     "save the picture as the window shows it (its full path is shown)", 1},
    {WindowAction::SaveFrame, {Key(InputKey::PrintScreen)}, "Print Screen", "save the frame, 320 x 200",
     "Print Screen", "save the frame, 320 x 200", 2},
    {WindowAction::Open, {}, nullptr, "Drop a file on the window to open it.", "drop a file",
     "open it in place of the scene", 4},
};

// The help page's keys stand in a column of this width after the indent.
constexpr size_t PageIndent = 2, PageColumn = 22;

// Pads to the width but adds at least one blank, so that a text as wide as its column still stands
// apart from the next one: 22 characters at width 22 become 23.
std::string Padded(std::string text, size_t width) {
    text.resize(std::max(text.size() + 1, width), ' ');
    return text;
}

}  // namespace

const std::vector<WindowKeyRow>& WindowKeyTable() { return Table; }

const WindowKeyRow* FindWindowKey(InputKey key, uint8_t modifiers) {
    // Unused places in a row's chords hold None with no modifiers. Without this test, None would
    // match the second chord of the F1 row and open the help.
    if (key == InputKey::None) return nullptr;
    // The mask lets further modifiers be held: Enter with Alt and another one still finds full
    // screen, Enter alone finds nothing. The pointer returned leads into the static table and
    // stays valid.
    for (const WindowKeyRow& row : Table)
        for (const KeyChord& chord : row.chords)
            if (chord.key == key && (modifiers & chord.modifiers) == chord.modifiers) return &row;
    return nullptr;
}

bool WindowKeyActs(InputKey key, uint8_t modifiers) { return FindWindowKey(key, modifiers) != nullptr; }

std::vector<KeyHelpLine> WindowKeyHelpLines() {
    std::vector<const WindowKeyRow*> rows;
    for (const WindowKeyRow& row : Table) rows.push_back(&row);
    // The sort has to be stable: F1 to F5 share place 3 and keep their table order on the joined
    // line.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WindowKeyRow* a, const WindowKeyRow* b) { return a->helpPlace < b->helpPlace; });
    std::vector<KeyHelpLine> lines;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Looking at the row before is enough, because sorting has put equal places side by side.
        // Place 3 thus becomes one line with the keys "F1 F2 F3 F4 F5".
        if (i > 0 && rows[i]->helpPlace == rows[i - 1]->helpPlace) {
            lines.back().keys += std::string(" ") + rows[i]->helpKeys;
            lines.back().effect += std::string(", ") + rows[i]->helpText;
        } else {
            lines.push_back({rows[i]->helpKeys, rows[i]->helpText});
        }
    }
    return lines;
}

std::vector<std::string> WindowKeyPageLines() {
    std::vector<const WindowKeyRow*> keys;
    std::vector<std::string> lines;
    const std::string indent(PageIndent, ' ');
    const auto cell = [](const WindowKeyRow* row) { return std::string(row->pageKeys) + " " + row->pageText; };
    const auto flushKeys = [&] {
        // The step is made in the body, by two rows or by one.
        for (size_t i = 0; i < keys.size();) {
            // A key that leaves room in its column takes the next one beside it; a longer one has its
            // keys in the column and its text beside them.
            if (cell(keys[i]).size() < PageColumn && i + 1 < keys.size()) {
                // "F1 this help" has 12 characters, under 22, so F2 goes beside it. "F5 read the
                // file again" has exactly 22 and gets a line of its own.
                lines.push_back(indent + Padded(cell(keys[i]), PageColumn) + cell(keys[i + 1]));
                i += 2;
            } else {
                lines.push_back(indent + Padded(keys[i]->pageKeys, PageColumn) + keys[i]->pageText);
                i += 1;
            }
        }
        keys.clear();
    };
    for (const WindowKeyRow& row : Table) {
        if (row.pageKeys != nullptr) {
            keys.push_back(&row);
            continue;
        }
        // The keys gathered so far go out first, so that the line without keys keeps its place
        // after them.
        flushKeys();
        lines.push_back(indent + row.pageText);
    }
    // Writes the keys that follow the last line of text; they would be lost if the table ended
    // with a key row.
    flushKeys();
    return lines;
}
