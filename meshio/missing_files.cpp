// Finding a missing .bin of a glTF file or .mtl of an OBJ file, from the file's own text.
#include "meshio/missing_files.h"

#include <cstdint>
#include <vector>

#include "system/files.h"

namespace {

// Takes a model's name, picks a text scan by its extension, collects the names the text refers to
// and tests them on disk in order until one cannot be read. The scans look only for the few words
// they need and report no errors. A text that is too large or cannot be opened yields no names, so
// the result is the same empty string as for a model with nothing missing.
constexpr std::uint64_t MostBytesLooked = 16u << 20;  // larger text files are not searched

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string ReadText(const std::string& name) {
    std::uint64_t size = 0;
    if (!RegularFileBytes(name, size) || size > MostBytesLooked) return "";
    InputFile* file = OpenInputFile(name);
    if (file == nullptr) return "";
    std::string text(static_cast<size_t>(size), '\0');
    const size_t got = ReadInputFile(file, text.data(), text.size());
    CloseInputFile(file);
    // A read that delivers less than the size asked for would otherwise leave zero bytes at the
    // end.
    text.resize(got);
    return text;
}

// %XX escapes of a URI as bytes.
std::string Unescaped(const std::string& uri) {
    std::string out;
    for (size_t i = 0; i < uri.size(); ++i) {
        const auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        // Both digits must lie inside the string: "%20" gives 2 * 16 + 0 = 32, a space, while "%4"
        // at the end or "%zz" stays as written.
        if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2])));
            i += 2;
        } else {
            out.push_back(uri[i]);
        }
    }
    return out;
}

// The string values of "uri" keys inside the JSON array that follows the key "buffers".
std::vector<std::string> BufferUris(const std::string& json) {
    std::vector<std::string> uris;
    // The closing quote is part of the search, so "bufferViews" does not match.
    size_t at = json.find("\"buffers\"");
    if (at == std::string::npos) return uris;
    at = json.find('[', at);
    if (at == std::string::npos) return uris;
    // The opening bracket at `at` raises this to 1, so the loop ends at its partner. Brackets
    // inside strings are consumed with the string and never counted.
    int depth = 0;
    std::string lastString;
    for (size_t i = at; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            std::string value;
            for (++i; i < json.size() && json[i] != '"'; ++i) {
                // The backslash is dropped and the next character kept, so an escaped quote does
                // not end the string and "a\/b.bin" becomes "a/b.bin".
                if (json[i] == '\\' && i + 1 < json.size()) ++i;
                value.push_back(json[i]);
            }
            size_t next = i + 1;
            while (next < json.size() && (json[next] == ' ' || json[next] == '\n' || json[next] == '\r' || json[next] == '\t'))
                ++next;
            // A string followed by a colon is a key; it is remembered until the value after it
            // arrives.
            if (next < json.size() && json[next] == ':') {
                lastString = value;  // a key
            } else {
                if (lastString == "uri") uris.push_back(value);
                lastString.clear();
            }
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (--depth == 0) break;
        }
    }
    return uris;
}

// The names of an OBJ file's mtllib lines (each line may name several).
std::vector<std::string> MaterialLibraries(const std::string& text) {
    std::vector<std::string> names;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Advanced before the `continue` below, or a line of another kind would be read forever.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 7, "mtllib ") != 0 && line.compare(0, 7, "mtllib\t") != 0) continue;
        for (size_t w = 7; w < line.size();) {
            while (w < line.size() && (line[w] == ' ' || line[w] == '\t')) ++w;
            size_t e = w;
            while (e < line.size() && line[e] != ' ' && line[e] != '\t') ++e;
            // Blanks at the end of the line leave e equal to w and add no empty name.
            if (e > w) names.push_back(line.substr(w, e - w));
            w = e;
        }
    }
    return names;
}

}  // namespace

std::string MissingReferencedFile(const std::string& name) {
    const std::string lower = Lower(name);
    std::vector<std::string> named;
    bool uris = false;
    if (EndsWith(lower, ".gltf")) {
        named = BufferUris(ReadText(name));
        uris = true;
    } else if (EndsWith(lower, ".obj")) {
        named = MaterialLibraries(ReadText(name));
    }
    const size_t slash = name.find_last_of('/');
    // The slash is kept: "models/a.obj" gives "models/", and a bare name gives "", the current
    // folder.
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    for (const std::string& file : named) {
        if (uris && file.compare(0, 5, "data:") == 0) continue;
        const std::string path = uris ? Unescaped(file) : file;
        if (path.empty()) continue;
        // The folder serves only the test; the caller gets the name without it.
        if (!RegularFileReadable(path[0] == '/' ? path : folder + path)) return path;
    }
    return "";
}
