// The importer's extensions in the browser, where the viewer's module holds no importer (that is a
// module of its own, in a worker): the list the build took from the importer.
#include "meshio/import/importer_extensions.h"

bool ImporterReadsExtension(const std::string& extension) {
    if (extension.size() < 2 || extension[0] != '.' || extension.find_first_of(";*", 0) != std::string::npos ||
        extension.find('\0') != std::string::npos)
        return false;
    const std::string list = std::string(";") + ImporterExtensionsTaken + ";";
    return list.find(";*" + extension + ";") != std::string::npos;
}
