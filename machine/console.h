// The text console, ours: the terminal before the display opens, the graphics screen after.
#pragma once

#include "machine/console_log.h"

#include <cstddef>
#include <string>

// Clears the terminal (only when standard output is a terminal; nothing on the graphics screen).
void ConsoleClearScreen();

// Writes text without a line end, visible at once. Bytes are code page 437.
void ConsoleWrite(const std::string& text);
void ConsoleWrite(const char* text);
void ConsoleWrite(const char* text, std::size_t size);
// Ends the line.
void ConsoleNewLine();
// Writes text and ends the line.
void ConsoleWriteLine(const std::string& text);
void ConsoleWriteLine(const char* text);
// Writes an integer in decimal, no leading blanks or zeros.
void ConsoleWriteInt(long value);
// Writes a real in fixed notation, right-aligned in at least `width` characters, `decimals` decimals.
void ConsoleWriteReal(long double value, int width, int decimals);

// Moves the cursor to a column (1-based) of a row (1-based) of the graphics screen's 40 x 25 cells.
// On the terminal only column 1 of the current row can be reached (a carriage return).
void ConsoleGotoXY(int column, int row);
// Blanks the current row's text and puts the cursor at its start (on the terminal: erases the line).
void ConsoleClearRow();
// The cursor's current row (1-based).
int ConsoleRow();

// Reads one line from standard input: at most 255 bytes kept, the rest of the line read and dropped,
// the line end (LF or CR LF) not part of it; end of input reads as an empty line. A longer line
// reads as its first 256 bytes, so that it is never taken for the shorter name it starts with.
std::string ConsoleReadLine();

// Waits a number of milliseconds (the script player skips every wait).
void ConsoleDelay(int milliseconds);

// From now on console text is drawn onto the graphics screen (palette entry 7, 8 x 8 cells,
// 40 columns x 25 rows, scrolling at the bottom), and mirrored to standard output as a log.
void ConsoleRouteToGraphics();
// Console text goes to the terminal again (text mode is back).
void ConsoleRouteToTerminal();
bool ConsoleOnGraphics();

// Skips the waits of ConsoleDelay (the script player never waits).
void ConsoleSetNoWait(bool noWait);
