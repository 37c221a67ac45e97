// The importer's own list of the extensions it reads.
#include "meshio/import/importer_extensions.h"

#include <assimp/Importer.hpp>

std::string ImporterExtensionsAsked() {
    std::string list;
    Assimp::Importer().GetExtensionList(list);
    return list;
}
