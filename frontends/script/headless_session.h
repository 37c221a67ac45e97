// A display without a window for code that draws outside the programs: tests, benchmarks, fuzzing.
#pragma once

// Selects the script player with an empty script as the backend, unless one is selected already:
// the graphics mode then opens without a window, shows nothing, and no console wait is kept.
void UseHeadlessBackend();

// UseHeadlessBackend, then the graphics mode on (unless it is on already) and, with consoleOnScreen,
// console text drawn over it as while the viewer loads a mesh (mirrored to standard output).
void StartHeadlessSession(bool consoleOnScreen);
