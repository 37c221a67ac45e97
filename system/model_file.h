// The model as the viewer opens it once: its descriptor, its folder's, its size and the bytes it
// really occupies, handed on to whoever reads it.
#pragma once

#include <cstdint>
#include <string>

struct ModelFile {
    int fd = -1;              // read only; -1 when it is not open
    int folderFd = -1;        // the folder the name gives (O_PATH); -1 when it is not open
    std::uint64_t bytes = 0;  // the size the file says it has
    std::uint64_t stored = 0; // the bytes it occupies (its blocks), at most its size: a sparse file's are few
    std::string folder;       // the folder's part of the name: "" or ending in '/'
    // The absolute path of the file opened, every link followed, as the system tells it for the
    // descriptor (not by its name again); "" where it cannot tell.
    std::string path;
    int error = 0;            // why it could not be opened (an errno value; 0: not a regular file)
};

// Opens name (a regular file, for reading) and its folder; false when either cannot be opened.
bool OpenModelFile(const std::string& name, ModelFile& model);
void CloseModelFile(ModelFile& model);

// The bytes a file of `bytes` whose blocks hold `blockBytes` really occupies: the smaller.
std::uint64_t StoredBytes(std::uint64_t bytes, std::uint64_t blockBytes);
