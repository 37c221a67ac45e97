// Entry point of each program (velaro-stereo, velaro-mono, ...): the program's name comes from the build.
#include <cstdlib>

#include "app/viewer.h"
#include "frontends/sdl/window_backend.h"

// Ended through exit(), which is what a return from main does: in the browser a main that has waited
// on the page (an import in its worker) returns to no one, and only exit() ends the run there.
int main(int argc, char** argv) { std::exit(RunViewer(argc, argv, VELARO_PROGRAM_NAME, CreateWindowBackend)); }
