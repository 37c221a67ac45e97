// A window onto a file read a block at a time, for the direct text readers: the bytes from a
// position on, always followed by zero bytes, so that a parser can scan without running off the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct InputFile;

class TextWindow {
public:
    // Zero bytes after the data: room for a parser's look-ahead past the file's last byte.
    static constexpr size_t Padding = 1024;

    TextWindow(InputFile* file, uint64_t size);

    // Moves the window so that `at` (within it) has at least `ahead` bytes after it, or the rest of
    // the file when fewer are left; returns where those bytes now are. The bytes before `at` are
    // dropped. False in Failed() when a read failed (the window then holds what it had).
    const char* Keep(const char* at, size_t ahead);
    // The window's first byte, and the end of the bytes read (zeros follow).
    const char* Begin() const { return bytes_.data(); }
    const char* End() const { return bytes_.data() + held_; }
    // The window holds the file's last byte.
    bool AtFileEnd() const { return offset_ + held_ >= size_; }
    // The offset in the file of a byte in the window.
    uint64_t Offset(const char* at) const { return offset_ + static_cast<uint64_t>(at - Begin()); }
    uint64_t Size() const { return size_; }
    // A NUL byte in what was read: text parsers that stop at NUL then read less than the file holds.
    bool HeldNul() const { return heldNul_; }
    // The read failed or the file ended before its size: why.
    bool Failed(std::string& why) const;

private:
    InputFile* file_;
    uint64_t size_;
    uint64_t offset_ = 0;  // of the window's first byte
    size_t held_ = 0;
    bool heldNul_ = false;
    bool shortRead_ = false;
    std::vector<char> bytes_;
};
