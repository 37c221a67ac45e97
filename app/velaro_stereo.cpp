// Entry point of velaro-stereo: two eye views in a red/green checkerboard.
#include "app/viewer.h"

int main(int argc, char** argv) { return RunViewer(argc, argv, "velaro-stereo"); }
