// The mesh file formats the viewer knows, one row each: extensions, MIME type, up axis, reader.
#pragma once

#include <cstddef>
#include <string>

#include "mesh/up_axis.h"

// Which reader a format's files go to.
enum class FormatReader {
    Ascii,      // the 3D Studio ASCII reader
    DirectStl,  // STL, binary and ASCII, read directly in blocks; the files that reader leaves by the importer
    DirectObj,  // OBJ read directly, the same way
    DirectPly,  // PLY read directly, the same way
    Importer,   // the assimp importer
};

// One string the MIME type recognises a file by, and where it may stand ("0:64": within the first
// 64 bytes).
struct MimeMatch {
    const char* value;
    const char* offset;
};

// A MIME type this program defines itself (shared-mime-info has none for the format): what the
// MIME database file it installs says of it.
struct OwnMimeType {
    const char* comment;     // "3D Studio ASCII mesh"
    const char* subClassOf;  // the type it is a kind of ("text/plain")
    int priority;            // of the matches, which any of them makes the type
    MimeMatch matches[2];
    size_t globbed;          // the first `globbed` extensions of the format are the type's globs
};

struct FileFormat {
    const char* name;           // as the help and the messages name it: "3D Studio", "STL"
    const char* extensions[3];  // lower case, with the dot; the unused ones nullptr
    const char* mimeType;       // the type the desktop opens it by; nullptr: the format has none
    const OwnMimeType* ownType; // set when mimeType is ours, not shared-mime-info's
    UpAxis up;                  // the axis the format holds as up (File: as read, the ASCII reader's)
    bool fileNamesUp;           // a file may say its own up axis, which then goes before `up` (FBX)
    FormatReader reader;
    bool namedInHelp;           // listed by extension in --help's paragraph
};

// Every format, in the order the help and the desktop entries list them.
extern const FileFormat FileFormats[];
extern const size_t FileFormatCount;

// The extension of the file name's last part, lower case, with its dot (".obj"); empty when the
// last part has no dot.
std::string LowerExtension(const std::string& name);

// The format whose extensions hold the name's extension; nullptr when none does.
const FileFormat* FormatOfName(const std::string& name);

// The desktop's list of the types the formats have: "model/x-3ds-ascii;image/x-3ds;...;", in the
// table's order.
std::string MimeTypeList();

// The MIME database file of the types this program defines (shared-mime-info's XML).
std::string OwnMimeDatabase();
