// The importer's program (meshio/importer/), or its module in the page's worker, does every import:
// no work in the viewer, which so links none of the readers' libraries and starts without them.
#include "meshio/import_here.h"

std::function<void(const SendToParent& send)> ImportWorkHere(const ImportRequest&) { return nullptr; }
