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

// The same in 64 bits, for sizes past 4 GiB.
bool RegularFileBytes(const std::string& name, std::uint64_t& size);

// Where name leads: the absolute path with every link followed and no "." or ".." left; "" when
// it leads nowhere (a missing file, a link loop).
std::string ResolvedPath(const std::string& name);

// Why a name cannot be opened as a mesh file. The first six count as "not found"; Outside is a name
// that leads out of the model's folder in the importer's process (system/read_beneath.h); Other
// (too many open files, an input/output error, no memory...) is an input/output error.
enum class OpenProblem { None, NoSuchFile, PermissionDenied, Directory, NotRegular, NameTooLong, LinkLoop, Outside, Other };

// Tries to open name as RegularFileReadable does and tells why it fails; None when it opens.
// For Other, reason holds the system's words (for example "Too many open files").
OpenProblem FindOpenProblem(const std::string& name, std::string& reason);

// The words for a problem: "no such file", "permission denied", "a directory", "not a regular file",
// "name too long", "a loop of symbolic links", "outside the model's folder"; for Other, the reason given.
std::string OpenProblemText(OpenProblem problem, const std::string& reason);

// A file opened for reading, read in blocks.
struct InputFile;
// Opens a regular file for reading; nullptr on failure.
InputFile* OpenInputFile(const std::string& name);
// Reads up to n bytes; returns the count, 0 at the end of the file or on an error.
std::size_t ReadInputFile(InputFile* file, void* buffer, std::size_t n);
// Moves the read position to offset bytes from the start; false on failure.
bool SeekInputFile(InputFile* file, std::uint64_t offset);
// The file's size in bytes as it stands now (0 when it cannot be told).
std::uint64_t InputFileSize(const InputFile* file);
// The bytes it occupies on the disk (its blocks, at most its size: a sparse file's are few).
std::uint64_t InputFileStoredBytes(const InputFile* file);
// True once a read of the file has failed (not merely reached the end); reason gets the system's words.
bool InputFileFailed(const InputFile* file, std::string* reason = nullptr);
void CloseInputFile(InputFile* file);
