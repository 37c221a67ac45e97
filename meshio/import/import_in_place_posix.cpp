// The import as a forked child's work: the importer's work itself.
#include "meshio/import/import_in_place.h"

#include "meshio/import/import_work.h"

std::function<void(const SendToParent& send)> ImportInPlace(const ImportRequest& request) {
    return [request](const SendToParent& send) { ImportForViewer(request, send); };
}
