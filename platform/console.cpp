// The console: the terminal in text mode; the 40 x 25 character screen over the picture in graphics mode.
#include "platform/console.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/backend_registry.h"
#include "platform/cp437.h"
#include "platform/font8x8.h"
#include "platform/video.h"

namespace {

constexpr int Columns = 40;
constexpr int Rows = 25;
constexpr uint8_t TextColour = 7;
constexpr auto MirrorInterval = std::chrono::milliseconds(200);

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

bool StdoutIsTerminal() {
    static const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    return terminal;
}

// Code page 437 bytes as the terminal shows them; no byte can act as a control code there.
std::string ForTerminal(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c >= 32 && c < 127)
            out.push_back(static_cast<char>(c));
        else
            out += Cp437ToUtf8(c);
    }
    return out;
}

void WriteStdout(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void ScrollUp() {
    uint8_t* frame = VisibleFrame();
    std::memmove(frame, frame + 8 * ScreenWidth, ScreenBytes - 8 * ScreenWidth);
    std::memset(frame + ScreenBytes - 8 * ScreenWidth, 0, 8 * ScreenWidth);
}

void DrawGlyph(uint8_t code, int cellColumn, int cellRow) {
    const uint8_t* glyph = FontGlyph(code);
    uint8_t* frame = VisibleFrame();
    for (int y = 0; y < 8; ++y) {
        uint8_t* pixel = frame + (cellRow * 8 + y) * ScreenWidth + cellColumn * 8;
        for (int x = 0; x < 8; ++x) pixel[x] = (glyph[y] & (0x80 >> x)) ? TextColour : 0;
    }
}

void FlushMirror(bool lineEnded) {
    if (lineEnded) {
        WriteStdout((StdoutIsTerminal() ? "\r" : "") + ForTerminal(mirrorRow) + "\n");
        mirrorRow.clear();
        mirrorBase = 0;
        mirrorDirty = false;
        lastMirror = std::chrono::steady_clock::now();
        return;
    }
    // Text rewritten in place (the reader's percentage) reaches a terminal a few times a second at most;
    // a log only gets finished lines.
    if (!mirrorDirty || !StdoutIsTerminal()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastMirror < MirrorInterval) return;
    WriteStdout("\r" + ForTerminal(mirrorRow));
    mirrorDirty = false;
    lastMirror = now;
}

void NextRow() {
    column = 0;
    if (++row == Rows) {
        ScrollUp();
        row = Rows - 1;
    }
}

void NewGraphicsLine() {
    FlushMirror(true);
    NextRow();
}

void PutGraphicsChar(uint8_t code) {
    if (column == Columns) {
        NextRow();
        mirrorBase += Columns;
    }
    DrawGlyph(code, column, row);
    const size_t at = mirrorBase + static_cast<size_t>(column);
    if (mirrorRow.size() < at + 1) mirrorRow.resize(at + 1, ' ');
    mirrorRow[at] = static_cast<char>(code);
    mirrorDirty = true;
    ++column;
}

}  // namespace

void ConsoleClearScreen() {
    if (!onGraphics && StdoutIsTerminal()) WriteStdout("\x1b[H\x1b[2J");
}

void ConsoleWrite(const std::string& text) {
    if (text.empty()) return;
    if (!onGraphics) {
        WriteStdout(ForTerminal(text));
        return;
    }
    for (unsigned char c : text) PutGraphicsChar(c);
    VisibleFrameTouched();
    FlushMirror(false);
}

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

void ConsoleWriteInt(long value) { ConsoleWrite(std::to_string(value)); }

void ConsoleWriteReal(long double value, int width, int decimals) {
    char text[96];
    std::snprintf(text, sizeof text, "%*.*Lf", width, decimals, value);
    ConsoleWrite(text);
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
    std::string line;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 255) line.resize(255);
    return line;
}

void ConsoleDelay(int milliseconds) {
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
}

void ConsoleRouteToTerminal() {
    if (!onGraphics) return;
    if (!mirrorRow.empty()) FlushMirror(true);
    onGraphics = false;
}

bool ConsoleOnGraphics() { return onGraphics; }

void ConsoleWriteError(const std::string& line) {
    const std::string text = ForTerminal(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void ConsoleSetNoWait(bool skip) { noWait = skip; }
