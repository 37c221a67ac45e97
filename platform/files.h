// Files as the engine uses them: an existence test, a size pass and a plain byte reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// True when name is a regular file that can be opened for reading. The file is closed again at once
// and never created. Directories, FIFOs and devices count as missing (they could not be read as a mesh).
bool RegularFileReadable(const std::string& name);

// Opens name (regular file, read only), reads its size in bytes and closes it. False on any failure.
bool RegularFileSize(const std::string& name, std::uint32_t& size);

// A file opened for reading, read in blocks.
struct InputFile;
// Opens a regular file for reading; nullptr on failure.
InputFile* OpenInputFile(const std::string& name);
// Reads up to n bytes; returns the count, 0 at the end of the file or on an error.
std::size_t ReadInputFile(InputFile* file, void* buffer, std::size_t n);
void CloseInputFile(InputFile* file);
