// The importer's extensions, asked of the importer itself.
#include "meshio/import/importer_extensions.h"

#include <assimp/Importer.hpp>

bool ImporterReadsExtension(const std::string& extension) {
    if (extension.find('\0') != std::string::npos) return false;
    return Assimp::Importer().IsExtensionSupported(extension.c_str());
}
