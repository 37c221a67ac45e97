// Writes what the importer's work sends the viewer for one file (every message but progress, as
// kind, length and bytes) with a room as large as asked: two builds' dumps of the same file compare
// their imports byte for byte, tables included when the room is larger than the file's mesh. Says
// on standard error whether the format's direct reader or the importer read it.
// Usage: import_dump FILE OUT [FACE_ROOM]   (the default room leaves every mesh whole)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "meshio/import/assimp_mesh.h"
#include "meshio/import/direct_readers.h"
#include "meshio/import/import_work.h"
#include "meshio/reader_choice.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: import_dump FILE OUT [FACE_ROOM]\n");
        return 2;
    }
    ImportRequest request;
    request.file = FileToReadFor(argv[1], ImportSettings());
    request.direct = DirectReaderOf(ReaderOfName(argv[1]));
    request.faceRoom = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : SIZE_MAX / 4;
    request.vertexRoom = request.faceRoom;
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) return 1;
    ImportForViewer(request, [out](ImportMessage kind, const std::string& bytes) {
        if (kind == ImportMessage::Progress) return;
        const uint64_t size = bytes.size();
        std::fputc(static_cast<char>(kind), out);
        std::fwrite(&size, sizeof size, 1, out);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
    }, ReadImportedFile);
    if (std::fclose(out) != 0) return 1;
    // Which reader gave it: the format's direct reader, or the importer.
    ImportResult read;
    const DirectRead direct = ReadDirectly(request.direct, request.file, ReaderCalls(), read);
    const char* const said[] = {"the importer", "the direct reader", "the direct reader (stopped)",
                                "the direct reader (failed)"};
    std::fprintf(stderr, "%s: read by %s\n", argv[1], said[static_cast<int>(direct)]);
    return 0;
}
