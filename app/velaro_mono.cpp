// Entry point of velaro-mono: one grey view.
#include "app/viewer.h"

int main(int argc, char** argv) { return RunViewer(argc, argv, "velaro-mono"); }
