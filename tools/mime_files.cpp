// Writes the installed files made from the table of formats (meshio/formats.cpp): the MIME database
// file of the types the program defines, a desktop entry from its template (@PROGRAM@ and
// @MIME_TYPES@ filled in), and the mimeapps.list that makes one entry the default for every type.
//
//   mime_files database OUT
//   mime_files entry TEMPLATE PROGRAM OUT
//   mime_files defaults DESKTOP_FILE_NAME OUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "meshio/formats.h"

namespace {

bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out) return true;
    std::cerr << "mime_files: cannot write " << path << "\n";
    return false;
}

// Every @NAME@ of the template replaced; false (with a message) when a placeholder is missing.
bool Fill(std::string& text, const std::string& placeholder, const std::string& value) {
    const size_t at = text.find(placeholder);
    if (at == std::string::npos) {
        std::cerr << "mime_files: the template has no " << placeholder << "\n";
        return false;
    }
    for (size_t from = at; (from = text.find(placeholder, from)) != std::string::npos; from += value.size())
        text.replace(from, placeholder.size(), value);
    return true;
}

int Usage() {
    std::cerr << "usage: mime_files database OUT | entry TEMPLATE PROGRAM OUT | defaults DESKTOP_FILE_NAME OUT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string what = argv[1];
    if (what == "database" && argc == 3) return Write(argv[2], OwnMimeDatabase()) ? 0 : 1;
    if (what == "entry" && argc == 5) {
        std::ifstream in(argv[2], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            std::cerr << "mime_files: cannot read " << argv[2] << "\n";
            return 1;
        }
        std::string entry = text.str();
        if (!Fill(entry, "@PROGRAM@", argv[3]) || !Fill(entry, "@MIME_TYPES@", MimeTypeList())) return 1;
        return Write(argv[4], entry) ? 0 : 1;
    }
    if (what == "defaults" && argc == 4) {
        std::string list = "[Default Applications]\n";
        const std::string types = MimeTypeList();
        for (size_t start = 0, end; (end = types.find(';', start)) != std::string::npos; start = end + 1)
            list += types.substr(start, end - start) + "=" + argv[2] + "\n";
        return Write(argv[3], list) ? 0 : 1;
    }
    return Usage();
}
