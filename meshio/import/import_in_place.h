// The import as work for a child process of the viewer's own (sandbox/isolated.h), for a system
// that runs it that way; the browser runs the importer's module instead and has no such work.
#pragma once

#include <functional>

#include "meshio/import/import_request.h"
#include "sandbox/isolated.h"

std::function<void(const SendToParent& send)> ImportInPlace(const ImportRequest& request);
