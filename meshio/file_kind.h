// What a file's first bytes say it is, for the message about a file that held no mesh.
#pragma once

#include <string>

struct FileKind {
    std::string what;       // for example "a PNG picture", "a binary STL mesh"; empty when not known
    std::string extension;  // for a mesh format the importer reads: its usual extension (".stl")
};

// Looks at the file's first bytes (and its size). An empty file is "an empty file".
FileKind GuessFileKind(const std::string& name);

// The same for bytes already read: head is the start of the file, size its whole size.
FileKind GuessKindOfBytes(const std::string& head, unsigned long long size);

// True when the file's first bytes hold no byte that text has not: only printable characters,
// blanks, tabs, line and page ends, and the bytes from 128 up (UTF-8 and the PC code pages).
bool LooksLikeText(const std::string& name);
