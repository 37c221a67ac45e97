// In the page the import runs where RunIsolated puts it (sandbox/isolated_web.cpp), with the readers linked in.
#include "meshio/import_here.h"

#include "meshio/import/import_work.h"

std::function<void(const SendToParent& send)> ImportWorkHere(const ImportRequest& request) {
    return [&request](const SendToParent& send) { ImportForViewer(request, send); };
}
