// The lines of a script: read from a file descriptor or from text in memory, each line capped in length.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

// Lines of a file descriptor or of text in memory, each at most MaxScriptLineLength bytes; a longer
// line stops the stream without being kept.
class LineStream {
public:
    explicit LineStream(int fd);
    LineStream(const char* text, size_t length);

    enum Result { Line, End, TooLong, ReadError };

    // The next line, its LF not included; the line number counts every line read so far.
    Result Next(std::string& line);

    long long Number() const { return number_; }
    int Error() const { return error_; }

    // Starts again from the first byte of the file (a regular file only).
    bool Rewind();

private:
    static constexpr size_t BlockSize = 1 << 16;

    bool Fill();

    int fd_ = -1;
    const char* text_ = nullptr;
    size_t textLeft_ = 0;
    std::unique_ptr<char[]> block_;
    size_t position_ = 0, end_ = 0;
    long long number_ = 0;
    int error_ = 0;
};
