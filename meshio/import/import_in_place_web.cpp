// The browser's viewer module holds no importer (it is a module of its own, run in a worker): work
// asked of it here says so, and leaves the importer out of the viewer's module.
#include "meshio/import/import_in_place.h"

std::function<void(const SendToParent& send)> ImportInPlace(const ImportRequest&) {
    return [](const SendToParent& send) {
        send(ImportMessage::Error, "the importer runs in a worker of its own in the browser, not in the viewer");
    };
}
