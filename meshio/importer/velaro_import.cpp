// The importer's program for every format: started by the viewer for one model, with its pipe, the
// model and the model's folder as descriptors; it confines itself, imports (the direct readers,
// then assimp for what they leave), sends what came of it and ends.
#include "meshio/import/assimp_mesh.h"
#include "meshio/importer/importer_main.h"

int main(int argc, char** argv) { return ImporterMain(argc, argv, ReadImportedFile); }
