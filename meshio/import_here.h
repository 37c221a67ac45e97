// Where the import's work runs when no importer program is handed the file: in the forked child
// itself (the page, which has no programs), or nowhere (a desktop, where the program always runs it,
// so that the viewer links none of the readers' libraries and starts without them).
#pragma once

#include <functional>

#include "meshio/import/import_request.h"
#include "sandbox/isolated.h"

// The work for RunIsolated's child: the import itself, or an empty function where the importer's
// program is always the one run. `request` must outlive the run.
std::function<void(const SendToParent& send)> ImportWorkHere(const ImportRequest& request);
