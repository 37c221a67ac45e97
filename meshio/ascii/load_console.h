// The console lines of a mesh file's reading, the same for the ASCII reader and the importer.
#pragma once

#include <string>

#include "machine/console.h"

// "Loading : NAME" (upper-cased and folded) and the rule under it; the text goes over the graphics
// screen whenever that is on, else to the terminal.
void WriteLoadingLines(const std::string& name);

// An object's line, "NAME (base)", from the start of the current line.
void WriteObjectLine(const std::string& name, int base);

// The running percentage (the share of the work not yet done, one decimal) from the start of the
// current line, which it leaves open. Inline: the ASCII reader writes it after every few lines.
inline void WritePercentage(long double left) {
    ConsoleGotoXY(1, ConsoleRow());
    ConsoleWriteReal(left, 4, 1);
    ConsoleWrite(" %");
}

// The importer's running percentage: the share of the work done, 0.0 to 100.0, always as wide as
// "100.0 %", from the start of the current line, which it leaves open.
void WriteImportProgress(long double done);
// Blanks the importer's percentage line once the import has ended, however it ended.
void ClearProgressLine();

// Back to the start of the current line, over the percentage, once the reading is over.
void EndPercentage();

// "Ready.", after EndPercentage.
void WriteReady();
