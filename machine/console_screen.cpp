// The console's character screen: the cells not yet drawn into the visible frame, the cursor and
// the mirror of the current row.
#include "machine/console_screen.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "machine/console_log.h"
#include "machine/font8x8.h"
#include "machine/utf8_text.h"
#include "machine/video_memory.h"

namespace {

constexpr int Columns = ConsoleColumns;
constexpr int Rows = ConsoleRows;
constexpr uint8_t TextColour = 7;
constexpr auto MirrorInterval = std::chrono::milliseconds(200);

int column = 0;  // cursor, 0-based
int row = 0;

// The screen's current row as text, mirrored to standard output.
// A row that wrapped at the right edge goes on as the same line of the log.
std::string mirrorRow;
size_t mirrorBase = 0;  // 40 x the rows wrapped since the line began
bool mirrorDirty = false;
std::chrono::steady_clock::time_point lastMirror;
// The characters of the line a terminal shows (ScreenShowRow) since the line began: a shorter text
// written over it there would leave the rest standing ("Ready." over "100.0 %" showing "Ready.%").
size_t shownWidth = 0;
const char EraseToEnd[] = "\x1b[K";

// Changes of the screen not yet drawn into the visible frame: the rows scrolled since, and the
// character last written into each cell since (-1 for none), by the rows as they stand now.
// Drawing them at once, when someone looks at the frame, gives the same pixels as drawing each
// change as it comes, at a fraction of the cost when text scrolls by quickly.
int16_t pendingCells[Rows][Columns];
int pendingTop = 0;     // the ring row that is screen row 0
int pendingScroll = 0;  // rows scrolled, at most a screen
bool framePending = false;

int16_t* PendingRow(int screenRow) {
    const int ring = pendingTop + screenRow;
    return pendingCells[ring < Rows ? ring : ring - Rows];
}

void DrawGlyph(uint8_t* frame, uint8_t code, int cellColumn, int cellRow) {
    const uint8_t* glyph = FontGlyph(code);
    for (int y = 0; y < 8; ++y) {
        uint8_t* pixel = frame + (cellRow * 8 + y) * ScreenWidth + cellColumn * 8;
        for (int x = 0; x < 8; ++x) pixel[x] = (glyph[y] & (0x80 >> x)) ? TextColour : 0;
    }
}

void EndMirrorLine() {
    if (shownWidth > mirrorRow.size()) LogWriteNow(std::string("\r") + EraseToEnd);
    shownWidth = 0;
    LogFinishedLine(mirrorRow);
    mirrorRow.clear();
    mirrorBase = 0;
    mirrorDirty = false;
}

void NextRow() {
    column = 0;
    if (++row == Rows) {
        // The screen scrolls up one row: the ring turns, and the new bottom row is empty.
        pendingTop = (pendingTop + 1) % Rows;
        for (int c = 0; c < Columns; ++c) PendingRow(Rows - 1)[c] = -1;
        if (pendingScroll < Rows) ++pendingScroll;
        framePending = true;
        row = Rows - 1;
    }
}

}  // namespace

void ScreenShowRow() {
    if (!mirrorDirty || !StdoutIsTerminal()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastMirror < MirrorInterval) return;
    std::string text = "\r";
    AppendCp437AsUtf8(text, mirrorRow);
    if (mirrorRow.size() < shownWidth) text += EraseToEnd;
    shownWidth = mirrorRow.size();
    LogWriteNow(text);
    mirrorDirty = false;
    lastMirror = now;
}

void ScreenReset() {
    column = 0;
    row = 0;
    mirrorRow.clear();
    mirrorBase = 0;
    mirrorDirty = false;
    shownWidth = 0;
    for (auto& cells : pendingCells)
        for (int16_t& cell : cells) cell = -1;
    pendingTop = 0;
    pendingScroll = 0;
    framePending = false;
}

void ScreenPutText(const unsigned char* text, size_t size) {
    while (size > 0) {
        if (column == Columns) {
            NextRow();
            mirrorBase += Columns;
        }
        const size_t n = std::min(size, static_cast<size_t>(Columns - column));
        int16_t* cells = PendingRow(row) + column;
        for (size_t i = 0; i < n; ++i) cells[i] = text[i];
        const size_t at = mirrorBase + static_cast<size_t>(column);
        if (at == mirrorRow.size()) {
            mirrorRow.append(reinterpret_cast<const char*>(text), n);
        } else {
            if (mirrorRow.size() < at + n) mirrorRow.resize(at + n, ' ');
            std::memcpy(&mirrorRow[at], text, n);
        }
        column += static_cast<int>(n);
        text += n;
        size -= n;
    }
    framePending = true;
    mirrorDirty = true;
}

void ScreenNewLine() {
    EndMirrorLine();
    NextRow();
}

void ScreenClearRow() {
    // Only the cells this row's text covers: the rest of the row shows the picture under it.
    const size_t written = mirrorRow.size() > mirrorBase ? mirrorRow.size() - mirrorBase : 0;
    int16_t* cells = PendingRow(row);
    for (size_t c = 0; c < written && c < static_cast<size_t>(Columns); ++c) cells[c] = ' ';
    mirrorRow.resize(mirrorBase);
    column = 0;
    framePending = true;
    mirrorDirty = true;
}

void ScreenMoveTo(int toColumn, int toRow) {
    if (toRow != row) EndMirrorLine();
    row = toRow;
    column = toColumn;
}

int ScreenRow() { return row; }

void ScreenEndPartLine() {
    if (!mirrorRow.empty()) EndMirrorLine();
}

void ConsoleSettleFrame() {
    if (!framePending) return;
    framePending = false;
    uint8_t* frame = VideoMemory();
    if (pendingScroll > 0) {
        const size_t moved = static_cast<size_t>(pendingScroll) * 8 * ScreenWidth;
        std::memmove(frame, frame + moved, ScreenBytes - moved);
        std::memset(frame + ScreenBytes - moved, 0, moved);
    }
    for (int r = 0; r < Rows; ++r) {
        int16_t* cells = PendingRow(r);
        for (int c = 0; c < Columns; ++c) {
            if (cells[c] < 0) continue;
            DrawGlyph(frame, static_cast<uint8_t>(cells[c]), c, r);
            cells[c] = -1;
        }
    }
    pendingScroll = 0;
}
