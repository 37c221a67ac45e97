// The import's request as the importer's program gets it on its command line, both ways.
#include "meshio/import/import_request.h"

namespace {

// Writes a request as seven strings and reads it back, both functions keeping the same positions:
// two axes as enum numbers, two flags as 0 or 1, two rooms, then the name. Reading is strict:
// Count takes one to ten decimal digits with no sign or space, and Axis builds on it.
bool Count(const std::string& text, size_t& value) {
    if (text.empty() || text.size() > 10) return false;
    size_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    value = n;
    return true;
}

bool Axis(const std::string& text, UpAxis& up) {
    size_t n = 0;
    // The bound is tested before the cast, so an axis added after MinusZ needs it raised.
    if (!Count(text, n) || n > static_cast<size_t>(UpAxis::MinusZ)) return false;
    up = static_cast<UpAxis>(n);
    return true;
}

std::string AxisText(UpAxis up) { return std::to_string(static_cast<int>(up)); }

}  // namespace

std::vector<std::string> RequestArguments(const ImportRequest& request) {
    const FileToRead& file = request.file;
    return {AxisText(file.settings.up),
            AxisText(file.formatUp),
            file.fileNamesUp ? "1" : "0",
            request.direct ? "1" : "0",
            std::to_string(request.faceRoom),
            std::to_string(request.vertexRoom),
            file.name};
}

bool RequestFromArguments(const std::vector<std::string>& args, ImportRequest& request) {
    FileToRead& file = request.file;
    // The count is tested first, so that args[6] exists; a later mismatch returns false with
    // request already partly overwritten.
    if (args.size() != 7 || !Axis(args[0], file.settings.up) || !Axis(args[1], file.formatUp) ||
        (args[2] != "0" && args[2] != "1") || (args[3] != "0" && args[3] != "1") ||
        !Count(args[4], request.faceRoom) || !Count(args[5], request.vertexRoom) || args[6].empty())
        return false;
    file.fileNamesUp = args[2] == "1";
    request.direct = args[3] == "1";
    file.name = args[6];
    return true;
}
