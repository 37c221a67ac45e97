// The table of mesh file formats, and what is made from it: the lookups by name, the desktop's list
// of types and the MIME database file of the types this program defines.
#include "meshio/formats.h"

namespace {

// 3D Studio ASCII meshes have no type in shared-mime-info. Their glob "*.asc" has the same weight as
// plain text's, so the content decides: only a file that starts like a mesh export is one; other
// .asc files stay plain text (and signed or armoured PGP files stay what they are). ".msh" is left
// to the types that claim it.
const OwnMimeType AsciiMeshType = {
    "3D Studio ASCII mesh",
    "text/plain",
    60,
    {{"Ambient light color:", "0:64"}, {"Named object:", "0:256"}},
    1,
};

std::string EscapedForXml(const char* text) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += *c;
        }
    }
    return out;
}

}  // namespace

const FileFormat FileFormats[] = {
    {"3D Studio ASCII", {".asc", ".msh"}, "model/x-3ds-ascii", &AsciiMeshType, UpAxis::File, false, FormatReader::Ascii, false},
    {"3D Studio", {".3ds"}, "image/x-3ds", nullptr, UpAxis::PlusZ, false, FormatReader::Importer, true},
    {"Wavefront OBJ", {".obj"}, "model/obj", nullptr, UpAxis::PlusY, false, FormatReader::DirectObj, true},
    {"STL", {".stl"}, "model/stl", nullptr, UpAxis::PlusZ, false, FormatReader::DirectStl, true},
    {"PLY", {".ply"}, nullptr, nullptr, UpAxis::PlusY, false, FormatReader::DirectPly, true},
    {"OFF", {".off"}, nullptr, nullptr, UpAxis::PlusY, false, FormatReader::Importer, true},
    {"glTF", {".gltf"}, "model/gltf+json", nullptr, UpAxis::PlusY, false, FormatReader::Importer, true},
    {"binary glTF", {".glb"}, "model/gltf-binary", nullptr, UpAxis::PlusY, false, FormatReader::Importer, true},
    {"COLLADA", {".dae"}, nullptr, nullptr, UpAxis::PlusY, false, FormatReader::Importer, true},
    {"FBX", {".fbx"}, nullptr, nullptr, UpAxis::PlusY, true, FormatReader::Importer, true},
    {"DirectX", {".x"}, nullptr, nullptr, UpAxis::PlusY, false, FormatReader::Importer, true},
    {"LightWave", {".lwo"}, "image/x-lwo", nullptr, UpAxis::PlusY, false, FormatReader::Importer, true},
    {"3ds Max ASCII", {".ase"}, nullptr, nullptr, UpAxis::PlusY, false, FormatReader::Importer, true},
    {"3MF", {".3mf"}, nullptr, nullptr, UpAxis::PlusZ, false, FormatReader::Importer, false},
    {"AMF", {".amf"}, nullptr, nullptr, UpAxis::PlusZ, false, FormatReader::Importer, false},
    // Formats whose programs are z-up, which the importer hands over as the file holds them.
    {"Blender", {".blend"}, nullptr, nullptr, UpAxis::PlusZ, false, FormatReader::Importer, false},
    {"Valve SMD", {".smd", ".vta"}, nullptr, nullptr, UpAxis::PlusZ, false, FormatReader::Importer, false},
    {"trueSpace", {".cob", ".scn"}, nullptr, nullptr, UpAxis::PlusZ, false, FormatReader::Importer, false},
    {"3D GameStudio terrain", {".hmp"}, nullptr, nullptr, UpAxis::PlusZ, false, FormatReader::Importer, false},
    {"motion capture CSM", {".csm"}, nullptr, nullptr, UpAxis::PlusZ, false, FormatReader::Importer, false},
};
const size_t FileFormatCount = sizeof FileFormats / sizeof FileFormats[0];

std::string LowerExtension(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = name.substr(dot);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

const FileFormat* FormatOfName(const std::string& name) {
    const std::string extension = LowerExtension(name);
    if (extension.empty()) return nullptr;
    for (size_t f = 0; f < FileFormatCount; ++f)
        for (const char* own : FileFormats[f].extensions)
            if (own != nullptr && extension == own) return &FileFormats[f];
    return nullptr;
}

std::string MimeTypeList() {
    std::string list;
    for (size_t f = 0; f < FileFormatCount; ++f)
        if (FileFormats[f].mimeType != nullptr) list += std::string(FileFormats[f].mimeType) + ";";
    return list;
}

std::string OwnMimeDatabase() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (size_t f = 0; f < FileFormatCount; ++f) {
        const FileFormat& format = FileFormats[f];
        const OwnMimeType* own = format.ownType;
        if (own == nullptr || format.mimeType == nullptr) continue;
        xml += "  <mime-type type=\"" + EscapedForXml(format.mimeType) + "\">\n";
        xml += "    <comment>" + EscapedForXml(own->comment) + "</comment>\n";
        if (own->subClassOf != nullptr) xml += "    <sub-class-of type=\"" + EscapedForXml(own->subClassOf) + "\"/>\n";
        std::string matches;
        for (const MimeMatch& match : own->matches)
            if (match.value != nullptr)
                matches += "      <match type=\"string\" value=\"" + EscapedForXml(match.value) + "\" offset=\"" +
                           EscapedForXml(match.offset) + "\"/>\n";
        if (!matches.empty())
            xml += "    <magic priority=\"" + std::to_string(own->priority) + "\">\n" + matches + "    </magic>\n";
        for (size_t e = 0; e < own->globbed && e < 3 && format.extensions[e] != nullptr; ++e)
            xml += "    <glob pattern=\"*" + EscapedForXml(format.extensions[e]) + "\"/>\n";
        xml += "  </mime-type>\n";
    }
    return xml + "</mime-info>\n";
}
