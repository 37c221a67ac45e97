// What every reader gives the same way: the names of the meshes as shown, the out-of-memory reason.
#include "meshio/import/reader_results.h"

#include "meshio/ascii/text.h"

namespace {

constexpr size_t NameLength = 25;  // as many characters as the ASCII reader shows of a name

}  // namespace

std::string ShownMeshName(std::string name) {
    if (name.empty()) name = "MESH";
    if (name.size() > NameLength) name.resize(NameLength);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32) c = '_';
    return UpperFold(name);
}

const char* const NotEnoughMemoryToImport = "not enough memory to import it";
