// Writes the web page's help of one program from the tables the program itself uses: the controls
// of its F1 page (app/help_controls.cpp, the key table and its own keys) and the formats it opens
// (meshio/formats.cpp), as a script that adds them to window.velaroHelp, so that the page and the
// program cannot tell different stories.
//
//   page_help NAME OUT     (NAME: the program's folder under variants/, "stereo")
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/help_controls.h"
#include "meshio/formats.h"

namespace {

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i > 0 ? ", " : "") + Json(items[i]);
    return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: page_help NAME OUT\n";
        return 2;
    }
    std::string formats = "[";
    for (size_t i = 0; i < FileFormatCount; ++i) {
        std::vector<std::string> extensions;
        for (const char* extension : FileFormats[i].extensions)
            if (extension != nullptr) extensions.push_back(extension);
        formats += std::string(i > 0 ? ",\n    " : "") + "{\"name\": " + Json(FileFormats[i].name) +
                   ", \"extensions\": " + JsonList(extensions) + "}";
    }
    formats += "]";
    const std::string text =
        "// The page's help of velaro-" + std::string(argv[1]) +
        ", written by the build (tools/page_help.cpp) from the program's own tables.\n"
        "'use strict';\n(window.velaroHelp = window.velaroHelp || {})[" + Json(argv[1]) + "] = {\n"
        "  \"controls\": " + JsonList(ControlHelpLines()) + ",\n  \"formats\": " + formats + "\n};\n";
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out) return 0;
    std::cerr << "page_help: cannot write " << argv[2] << "\n";
    return 1;
}
