// The importer's extensions in the page, where the assimp library is linked in: asked of it.
#include "meshio/import/importer_extensions.h"

#include <assimp/Importer.hpp>

bool ImporterReadsExtension(const std::string& extension) {
    if (extension.find('\0') != std::string::npos) return false;
    return Assimp::Importer().IsExtensionSupported(extension.c_str());
}
