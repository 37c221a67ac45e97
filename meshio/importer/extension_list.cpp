// Prints the importer's list of the extensions it reads ("*.3ds;*.obj;..."): the browser build runs
// it once and writes the list into the viewer's module, which holds no importer of its own.
#include <cstdio>
#include <string>

#include "meshio/import/importer_extensions.h"

int main() {
    const std::string list = ImporterExtensionsAsked();
    std::printf("%s\n", list.c_str());
    return list.empty() ? 1 : 0;
}
