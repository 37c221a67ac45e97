// Where the import's work runs when no importer program is handed the file: nowhere, as the
// importer's program (the desktop) or its module in a worker (the page) always runs it, so that the
// viewer links none of the readers' libraries and starts without them.
#pragma once

#include <functional>

#include "meshio/import/import_request.h"
#include "sandbox/isolated.h"

// The work for RunIsolated's child: the import itself, or an empty function where the importer's
// program is always the one run. `request` must outlive the run.
std::function<void(const SendToParent& send)> ImportWorkHere(const ImportRequest& request);
