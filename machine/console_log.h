// The console's log on standard output: terminal text written at once, finished lines of the
// graphics screen kept back and written in batches, and the first failure to write.
#pragma once

#include <string>

// True when standard output is a terminal (asked once).
bool StdoutIsTerminal();

// Writes text (UTF-8) to standard output now, after the lines kept back.
void LogWriteNow(const std::string& text);

// Adds a finished line of the graphics screen (code page 437, without its line end) to the log: a
// line that comes alone is written at once, lines that come in a flood a few times a second or
// whenever a batch is full.
void LogFinishedLine(const std::string& line);

// Writes a message line to standard error, flushing the log first. The text is UTF-8: paths and
// names as the user gave them stay as they are, control characters are replaced (see utf8_text.h).
// The console's own code page 437 text goes in through Cp437AsUtf8.
void ConsoleWriteError(const std::string& line);

// Writes the log lines that are kept back (the mirror of the graphics screen is written in batches).
void ConsoleFlush();
// True when writing to standard output has failed (a closed pipe, a full device), with the reason.
// Writes what is kept back first.
bool ConsoleLogFailed(std::string& reason);
