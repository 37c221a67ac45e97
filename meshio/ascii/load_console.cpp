// The console lines of a mesh file's reading.
#include "meshio/ascii/load_console.h"

#include "meshio/ascii/text.h"
#include "machine/console.h"
#include "machine/video.h"

void WriteLoadingLines(const std::string& name) {
    // Console text shows over the graphics screen whenever that is on (start-up has routed it there
    // already); called in text mode, the readers write to the terminal.
    if (GraphicsModeOn()) ConsoleRouteToGraphics();
    ConsoleWrite("Loading : ");
    ConsoleWriteLine(UpperFold(name));
    ConsoleWriteLine(std::string(10, '\xCD'));
}

void WriteObjectLine(const std::string& name, int base) {
    ConsoleGotoXY(1, ConsoleRow());
    ConsoleWrite(name);
    ConsoleWrite(" (");
    ConsoleWriteInt(base);
    ConsoleWriteLine(")");
}

void WriteImportProgress(long double done) {
    ConsoleGotoXY(1, ConsoleRow());
    ConsoleWriteReal(done, 5, 1);
    ConsoleWrite(" %");
}

void ClearProgressLine() { ConsoleClearRow(); }

void EndPercentage() { ConsoleGotoXY(1, ConsoleRow()); }

void WriteReady() { ConsoleWriteLine("Ready."); }
