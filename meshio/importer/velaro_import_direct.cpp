// The importer's program for the formats with a direct reader (STL, OBJ, PLY): the same start and
// confinement as velaro-import, without assimp, so that a small file costs no loading of it. A file
// the direct readers leave is answered "not direct", and the viewer runs velaro-import for it.
#include "meshio/importer/importer_main.h"

int main(int argc, char** argv) { return ImporterMain(argc, argv, nullptr); }
