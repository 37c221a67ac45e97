// Writes the extensions the assimp library reads as a C++ header, so that the viewer knows them
// without linking the library (the importer's program reads the files; see CMakeLists.txt).
#include <assimp/Importer.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: importer_extensions HEADER\n";
        return 2;
    }
    std::string list;
    Assimp::Importer().GetExtensionList(list);  // "*.3ds;*.obj;..."
    std::set<std::string> extensions;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        start = end + 1;
        if (item.rfind("*.", 0) == 0) item.erase(0, 1);
        std::transform(item.begin(), item.end(), item.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (item.size() > 1 && item[0] == '.') extensions.insert(item);
    }
    if (extensions.empty()) {
        std::cerr << "importer_extensions: the library names no extension\n";
        return 1;
    }
    std::ofstream out(argv[1]);
    out << "// The extensions the importer's library reads, written by tools/importer_extensions.\n"
           "#pragma once\n\n"
           "constexpr const char* ImporterExtensionList[] = {\n";
    for (const std::string& extension : extensions) out << "    \"" << extension << "\",\n";
    out << "};\n";
    out.close();
    return out ? 0 : 1;
}
