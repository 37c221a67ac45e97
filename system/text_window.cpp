// The text readers' window onto a file: blocks read as the parser moves on, zeros after the data.
#include "system/text_window.h"

#include <algorithm>
#include <cstring>

#include "system/files.h"

namespace {

constexpr size_t BlockBytes = size_t{1} << 20;

}  // namespace

TextWindow::TextWindow(InputFile* file, uint64_t size) : file_(file), size_(size), bytes_(Padding, '\0') {}

const char* TextWindow::Keep(const char* at, size_t ahead) {
    const size_t from = static_cast<size_t>(at - Begin());
    if (held_ - from >= ahead || AtFileEnd() || shortRead_) return at;
    // The kept bytes go to the front, and the window grows to hold the block after them.
    const size_t kept = held_ - from;
    std::memmove(bytes_.data(), bytes_.data() + from, kept);
    offset_ += from;
    held_ = kept;
    const size_t want = std::max(ahead, BlockBytes);
    const uint64_t left = size_ - offset_ - held_;
    const size_t toRead = left < want ? static_cast<size_t>(left) : want;
    if (bytes_.size() < held_ + toRead + Padding) bytes_.resize(held_ + toRead + Padding);
    size_t got = 0;
    while (got < toRead) {
        const size_t part = ReadInputFile(file_, bytes_.data() + held_ + got, toRead - got);
        if (part == 0) break;
        got += part;
    }
    if (std::memchr(bytes_.data() + held_, '\0', got) != nullptr) heldNul_ = true;
    held_ += got;
    if (got < toRead) shortRead_ = true;
    std::memset(bytes_.data() + held_, 0, Padding);
    return Begin();
}

bool TextWindow::Failed(std::string& why) const {
    if (InputFileFailed(file_, &why)) return true;
    if (!shortRead_) return false;
    why = "the file ended early";
    return true;
}
