// On a desktop the importer's program does every import (meshio/importer/): no work in the viewer.
#include "meshio/import_here.h"

std::function<void(const SendToParent& send)> ImportWorkHere(const ImportRequest&) { return nullptr; }
