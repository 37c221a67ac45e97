// The console: the terminal in text mode; the 40 x 25 character screen over the picture in graphics mode.
#include "platform/console.h"

#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/backend_registry.h"
#include "platform/fixed_format.h"
#include "platform/font8x8.h"
#include "platform/utf8_text.h"
#include "platform/video.h"

namespace {

constexpr int Columns = 40;
constexpr int Rows = 25;
constexpr uint8_t TextColour = 7;
constexpr auto MirrorInterval = std::chrono::milliseconds(200);
constexpr size_t LogBatch = size_t{1} << 16;  // log bytes kept before they are written

bool onGraphics = false;
bool noWait = false;
int column = 0;        // cursor, 0-based
int row = 0;
int terminalRow = 0;   // rows ended on the terminal (for ConsoleRow in text mode)

// The graphics screen's current row as text, mirrored to standard output.
// A row that wrapped at the right edge goes on as the same line of the log.
std::string mirrorRow;
size_t mirrorBase = 0;  // 40 x the rows wrapped since the line began
bool mirrorDirty = false;
std::chrono::steady_clock::time_point lastMirror;

// Finished log lines not yet written, and the first failure to write them.
std::string logPending;
std::chrono::steady_clock::time_point lastLogWrite;
int linesUnchecked = 0;  // lines kept since the clock was last looked at
bool logFailed = false;
int logError = 0;

// Changes of the graphics screen not yet drawn into the visible frame: the rows scrolled since, and
// the character last written into each cell since (-1 for none), by the rows as they stand now.
// Drawing them at once, when someone looks at the frame, gives the same pixels as drawing each
// change as it comes, at a fraction of the cost when text scrolls by quickly.
int16_t pendingCells[Rows][Columns];
int pendingTop = 0;      // the ring row that is screen row 0
int pendingScroll = 0;   // rows scrolled, at most a screen
bool framePending = false;

int16_t* PendingRow(int screenRow) {
    const int ring = pendingTop + screenRow;
    return pendingCells[ring < Rows ? ring : ring - Rows];
}

void ClearPending() {
    for (auto& cells : pendingCells)
        for (int16_t& cell : cells) cell = -1;
    pendingTop = 0;
    pendingScroll = 0;
}

int stdoutTerminal = -1;  // not known yet
bool StdoutIsTerminal() {
    if (stdoutTerminal < 0) stdoutTerminal = ::isatty(STDOUT_FILENO) == 1;
    return stdoutTerminal == 1;
}

// Writes bytes to standard output at once; after a failure nothing more is tried.
void WriteStdoutNow(const char* data, size_t size) {
    if (logFailed || size == 0) return;
    if (std::fwrite(data, 1, size, stdout) != size || std::fflush(stdout) != 0) {
        logFailed = true;
        logError = errno != 0 ? errno : EIO;
    }
}

void WriteLogPending() {
    if (logPending.empty()) return;
    WriteStdoutNow(logPending.data(), logPending.size());
    logPending.clear();
    lastLogWrite = std::chrono::steady_clock::now();
}

void WriteStdout(const std::string& text) {
    WriteLogPending();
    WriteStdoutNow(text.data(), text.size());
}

void DrawGlyph(uint8_t* frame, uint8_t code, int cellColumn, int cellRow) {
    const uint8_t* glyph = FontGlyph(code);
    for (int y = 0; y < 8; ++y) {
        uint8_t* pixel = frame + (cellRow * 8 + y) * ScreenWidth + cellColumn * 8;
        for (int x = 0; x < 8; ++x) pixel[x] = (glyph[y] & (0x80 >> x)) ? TextColour : 0;
    }
}

void FlushMirror(bool lineEnded) {
    if (lineEnded) {
        const bool first = logPending.empty();
        if (StdoutIsTerminal()) logPending.push_back('\r');
        AppendCp437AsUtf8(logPending, mirrorRow);
        logPending.push_back('\n');
        mirrorRow.clear();
        mirrorBase = 0;
        mirrorDirty = false;
        // A line that comes alone is written at once; lines that come in a flood are written a few
        // times a second, or whenever a batch is full.
        if (logPending.size() >= LogBatch) {
            WriteLogPending();
        } else if (first || ++linesUnchecked >= 64) {
            linesUnchecked = 0;
            if (std::chrono::steady_clock::now() - lastLogWrite >= MirrorInterval) WriteLogPending();
        }
        return;
    }
    // Text rewritten in place (the reader's percentage) reaches a terminal a few times a second at most;
    // a log only gets finished lines.
    if (!mirrorDirty || !StdoutIsTerminal()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastMirror < MirrorInterval) return;
    std::string text = "\r";
    AppendCp437AsUtf8(text, mirrorRow);
    WriteStdout(text);
    mirrorDirty = false;
    lastMirror = now;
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

void NewGraphicsLine() {
    FlushMirror(true);
    NextRow();
}

// Writes text from the cursor on, wrapping at the right edge: a row's share at a time.
void PutGraphicsText(const unsigned char* text, size_t size) {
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

}  // namespace

void ConsoleSettleFrame() {
    if (!framePending) return;
    framePending = false;
    uint8_t* frame = VisibleFrame();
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

void ConsoleFlush() {
    WriteLogPending();
}

bool ConsoleLogFailed(std::string& reason) {
    ConsoleFlush();
    if (logFailed) reason = std::strerror(logError);
    return logFailed;
}

void ConsoleClearScreen() {
    if (!onGraphics && StdoutIsTerminal()) WriteStdout("\x1b[H\x1b[2J");
}

void ConsoleWrite(const char* text, size_t size) {
    if (size == 0) return;
    if (!onGraphics) {
        std::string out;
        AppendCp437AsUtf8(out, std::string(text, size));
        WriteStdout(out);
        return;
    }
    PutGraphicsText(reinterpret_cast<const unsigned char*>(text), size);
    VisibleFrameTouched();
    FlushMirror(false);
}

void ConsoleWrite(const std::string& text) { ConsoleWrite(text.data(), text.size()); }

void ConsoleWrite(const char* text) { ConsoleWrite(text, std::strlen(text)); }

void ConsoleNewLine() {
    if (!onGraphics) {
        WriteStdout("\n");
        if (terminalRow < Rows - 1) ++terminalRow;
        return;
    }
    NewGraphicsLine();
    VisibleFrameTouched();
}

void ConsoleWriteLine(const std::string& text) {
    ConsoleWrite(text);
    ConsoleNewLine();
}

void ConsoleWriteLine(const char* text) {
    ConsoleWrite(text);
    ConsoleNewLine();
}

void ConsoleWriteInt(long value) {
    // Digits from the right; the magnitude as unsigned, so that the most negative value has one too.
    char text[24];
    char* p = text + sizeof text;
    unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = '-';
    ConsoleWrite(p, static_cast<size_t>(text + sizeof text - p));
}

void ConsoleWriteReal(long double value, int width, int decimals) {
    char text[96];
    ConsoleWrite(text, FormatFixed(text, value, width, decimals));
}

void ConsoleGotoXY(int toColumn, int toRow) {
    if (!onGraphics) {
        // The terminal only goes back to the start of its line.
        if (toColumn == 1) WriteStdout("\r");
        return;
    }
    if (toRow < 1) toRow = 1;
    if (toRow > Rows) toRow = Rows;
    if (toColumn < 1) toColumn = 1;
    if (toColumn > Columns) toColumn = Columns;
    if (toRow - 1 != row) FlushMirror(true);
    row = toRow - 1;
    column = toColumn - 1;
}

int ConsoleRow() { return (onGraphics ? row : terminalRow) + 1; }

std::string ConsoleReadLine() {
    ConsoleFlush();
    // At most 257 characters are kept (a CR before the LF, and one past the longest name, which
    // tells a name too long); the rest of the line is read and dropped, so that no line can take
    // more memory than that.
    std::string line;
    int c;
    while ((c = getchar_unlocked()) != EOF && c != '\n')
        if (line.size() < 257) line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 256) line.resize(256);
    return line;
}

void ConsoleDelay(int milliseconds) {
    ConsoleFlush();
    if (noWait) return;
    if (Backend* backend = ActiveBackend(); backend != nullptr && backend->SkipsWaits()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void ConsoleRouteToGraphics() {
    if (onGraphics) return;
    onGraphics = true;
    // The mode set leaves the cursor in the top left corner.
    column = 0;
    row = 0;
    mirrorRow.clear();
    mirrorBase = 0;
    mirrorDirty = false;
    ClearPending();
    framePending = false;
}

void ConsoleRouteToTerminal() {
    if (!onGraphics) return;
    if (!mirrorRow.empty()) FlushMirror(true);
    ConsoleSettleFrame();
    ConsoleFlush();
    onGraphics = false;
}

bool ConsoleOnGraphics() { return onGraphics; }

void ConsoleWriteError(const std::string& line) {
    ConsoleFlush();
    std::string text = TerminalSafeUtf8(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void ConsoleSetNoWait(bool skip) { noWait = skip; }
