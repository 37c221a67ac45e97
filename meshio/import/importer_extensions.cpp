// The importer's extensions from the list the build took from the assimp library (the viewer does
// not link the library: the importer's program reads the files).
#include "meshio/import/importer_extensions.h"

#include "importer_extension_list.h"

bool ImporterReadsExtension(const std::string& extension) {
    if (extension.find('\0') != std::string::npos) return false;
    for (const char* known : ImporterExtensionList)
        if (extension == known) return true;
    return false;
}
