// The body of the direct readers' libFuzzer targets (text, and PLY's binary forms too): the input, written to a file of the
// target's extension, goes to its direct reader; whatever that reader takes (read or refused) is
// read again through the importer's path, and any difference (meshes, names, numbering, counts, the
// reason) aborts, as does a sanitizer's finding in the reader.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "meshio/import/assimp_mesh.h"
#include "meshio/import/direct_readers.h"
#include "meshio/reader_choice.h"

namespace text_reader_fuzz {

inline void Differ(const char* what) {
    std::fprintf(stderr, "the direct reader and the importer differ: %s\n", what);
    std::abort();
}

inline void Compare(const ImportResult& direct, bool read, const ImportResult& imported, bool importedOk) {
    if (read != importedOk) Differ("one read the file, the other refused it");
    if (direct.reason != imported.reason) Differ("reason");
    // The triangles dropped count for a file that is read (a refusal sends its reason alone).
    if (read && direct.badFaces != imported.badFaces) Differ("dropped triangles");
    const OtherPrimitives &a = direct.others, &b = imported.others;
    if (a.points != b.points || a.lines != b.lines || a.faces != b.faces || a.facesWithoutArea != b.facesWithoutArea)
        Differ("counts");
    if (direct.meshes.size() != imported.meshes.size()) Differ("number of meshes");
    for (size_t m = 0; m < direct.meshes.size(); ++m) {
        const ImportedMesh &d = direct.meshes[m], &i = imported.meshes[m];
        if (d.name != i.name) Differ("name");
        if (d.positions.size() != i.positions.size() ||
            std::memcmp(d.positions.data(), i.positions.data(), d.positions.size() * sizeof(float)) != 0)
            Differ("positions");
        if (d.indices != i.indices) Differ("corners");
    }
}

// Reads the input as a file named model`extension`. Without compareDropped, a file whose triangles
// name vertices it lacks is not read again (the importer's binary PLY reader fails on those).
inline int Run(const uint8_t* data, size_t size, const char* extension, bool compareDropped = true) {
    static std::string folder;
    static const std::string path = [extension] {
        char made[] = "/tmp/velaro-text-fuzz-XXXXXX";
        if (mkdtemp(made) == nullptr) std::abort();
        folder = made;
        // The file and its folder go when the run ends.
        std::atexit([] {
            std::remove(path.c_str());
            rmdir(folder.c_str());
        });
        return folder + "/model" + extension;
    }();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    if (std::fclose(file) != 0) std::abort();
    const FileToRead toRead = FileToReadFor(path, ImportSettings());
    ImportResult direct;
    const DirectRead outcome = ReadDirectly(DirectReaderOf(ReaderOfName(path)), toRead, ReaderCalls(), direct);
    if (outcome == DirectRead::Stopped) Differ("stopped without a request");
    if (outcome == DirectRead::NotForThisReader) {
        if (!direct.meshes.empty() || !direct.reason.empty()) Differ("a file left to the importer kept a result");
        return 0;
    }
    if (!direct.ioError.empty() || (!compareDropped && direct.badFaces > 0)) return 0;
    ImportResult imported;
    const bool importedOk = ReadImportedFile(toRead, ReaderCalls(), imported);
    Compare(direct, outcome == DirectRead::Read, imported, importedOk);
    return 0;
}

}  // namespace text_reader_fuzz
