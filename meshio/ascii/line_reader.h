// Reads a mesh file line by line as the reader sees it: CR, CR LF and LF end lines, Ctrl-Z ends the
// data, at most 255 characters of a line are kept and the rest of it is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

struct InputFile;

constexpr int MaxLineLength = 255;
// Bytes taken from the file at a time.
constexpr size_t LineReaderBlockSize = size_t{1} << 18;

class LineReader {
public:
    // Reads from file, which stays open and owned by the caller.
    explicit LineReader(InputFile* file);

    // Reads the next line (its first MaxLineLength characters) into line and returns its length.
    // At the end of the data the line is empty.
    int ReadLine(uint8_t* line);

    // True when no byte of data is left (the end of the file or a Ctrl-Z is next).
    bool AtEnd();

    // Asked before each block is read: true ends the data there, as a close request does.
    void SetStop(std::function<bool()> stop) { stop_ = std::move(stop); }

private:
    bool Fill();  // true when at least one byte is buffered

    InputFile* file_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t position_ = 0;
    size_t end_ = 0;
    bool fileDone_ = false;
    bool stopped_ = false;  // a Ctrl-Z was met
    std::function<bool()> stop_;
};
