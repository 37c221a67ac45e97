// Entry point of each program (velaro-stereo, velaro-mono, ...): the program's name comes from the build.
#include "app/viewer.h"
#include "frontends/sdl/window_backend.h"

int main(int argc, char** argv) { return RunViewer(argc, argv, VELARO_PROGRAM_NAME, CreateWindowBackend); }
