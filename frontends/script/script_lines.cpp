// The lines of a script, read in blocks, each line capped at MaxScriptLineLength bytes.
#include "frontends/script/script_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frontends/script/script_reader.h"

// Cuts a descriptor's bytes, or a text in memory, into lines by way of one 64 KiB block. Next
// looks for an LF in the unread part of the block, joins the pieces of a line that spans blocks,
// and calls Fill once the block is used up. The text or descriptor is only borrowed, so it must
// stay valid while Next is called.
LineStream::LineStream(int fd) : fd_(fd), block_(new char[BlockSize]) {}
LineStream::LineStream(const char* text, size_t length) : text_(text), textLeft_(length), block_(new char[BlockSize]) {}

LineStream::Result LineStream::Next(std::string& line) {
    line.clear();
    for (;;) {
        if (position_ == end_ && !Fill()) {
            if (error_ != 0) return ReadError;
            if (line.empty()) return End;
            ++number_;
            return Line;  // a last line without its LF
        }
        const char* start = block_.get() + position_;
        const void* lf = std::memchr(start, '\n', end_ - position_);
        const size_t run = lf != nullptr ? static_cast<const char*>(lf) - start : end_ - position_;
        // Checked before the append, so line never grows past the cap. A line of exactly 65536
        // bytes still passes.
        if (line.size() + run > MaxScriptLineLength) {
            ++number_;
            return TooLong;
        }
        line.append(start, run);
        position_ += run;
        if (lf != nullptr) {
            ++position_;
            ++number_;
            return Line;
        }
    }
}

bool LineStream::Rewind() {
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        error_ = errno;
        return false;
    }
    position_ = end_ = 0;
    number_ = 0;
    return true;
}

bool LineStream::Fill() {
    position_ = end_ = 0;
    if (text_ != nullptr) {
        const size_t n = textLeft_ < BlockSize ? textLeft_ : BlockSize;
        std::memcpy(block_.get(), text_, n);
        text_ += n;
        textLeft_ -= n;
        end_ = n;
        return n > 0;
    }
    for (;;) {
        const ssize_t got = ::read(fd_, block_.get(), BlockSize);
        if (got >= 0) {
            end_ = static_cast<size_t>(got);
            return got > 0;
        }
        // EINTR means that a signal came before any byte was read, so the read is repeated.
        if (errno != EINTR) {
            error_ = errno;
            return false;
        }
    }
}
