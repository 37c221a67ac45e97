// The console: where its text goes (the terminal in text mode; the 40 x 25 character screen over the
// picture, with its log, in graphics mode), numbers, the input line and the waits.
#include "machine/console.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "machine/backend_registry.h"
#include "machine/console_log.h"
#include "machine/console_screen.h"
#include "machine/fixed_format.h"
#include "machine/utf8_text.h"
#include "machine/video_memory.h"

namespace {

bool onGraphics = false;
bool noWait = false;
int terminalRow = 0;  // rows ended on the terminal (for ConsoleRow in text mode)

}  // namespace

void ConsoleClearScreen() {
    if (!onGraphics && StdoutIsTerminal()) LogWriteNow("\x1b[H\x1b[2J");
}

void ConsoleWrite(const char* text, size_t size) {
    if (size == 0) return;
    if (!onGraphics) {
        std::string out;
        AppendCp437AsUtf8(out, std::string(text, size));
        LogWriteNow(out);
        return;
    }
    ScreenPutText(reinterpret_cast<const unsigned char*>(text), size);
    VisibleFrameTouched();
    ScreenShowRow();
}

void ConsoleWrite(const std::string& text) { ConsoleWrite(text.data(), text.size()); }

void ConsoleWrite(const char* text) { ConsoleWrite(text, std::strlen(text)); }

void ConsoleNewLine() {
    if (!onGraphics) {
        LogWriteNow("\n");
        if (terminalRow < ConsoleRows - 1) ++terminalRow;
        return;
    }
    ScreenNewLine();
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
        if (toColumn == 1) LogWriteNow("\r");
        return;
    }
    if (toRow < 1) toRow = 1;
    if (toRow > ConsoleRows) toRow = ConsoleRows;
    if (toColumn < 1) toColumn = 1;
    if (toColumn > ConsoleColumns) toColumn = ConsoleColumns;
    ScreenMoveTo(toColumn - 1, toRow - 1);
}

void ConsoleClearRow() {
    if (!onGraphics) {
        if (StdoutIsTerminal()) LogWriteNow("\r\x1b[K");
        return;
    }
    ScreenClearRow();
    VisibleFrameTouched();
    ScreenShowRow();
}

int ConsoleRow() { return (onGraphics ? ScreenRow() : terminalRow) + 1; }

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
    ScreenReset();
}

void ConsoleRouteToTerminal() {
    if (!onGraphics) return;
    ScreenEndPartLine();
    ConsoleSettleFrame();
    ConsoleFlush();
    onGraphics = false;
}

bool ConsoleOnGraphics() { return onGraphics; }

void ConsoleSetNoWait(bool skip) { noWait = skip; }
