// Line splitting of mesh files, in large blocks.
#include "meshio/ascii/line_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "system/files.h"
#include "system/termination_signals.h"

namespace {

constexpr uint8_t CarriageReturn = 13;
constexpr uint8_t LineFeed = 10;
constexpr uint8_t CtrlZ = 26;

// The bytes at which a line stops: the two line ends and the end-of-data mark.
constexpr std::array<bool, 256> BuildStops() {
    std::array<bool, 256> stops{};
    stops[CarriageReturn] = stops[LineFeed] = stops[CtrlZ] = true;
    return stops;
}
constexpr std::array<bool, 256> Stops = BuildStops();

constexpr uint64_t Ones = 0x0101010101010101ULL;
constexpr uint64_t Highs = 0x8080808080808080ULL;

// Non-zero when one of the eight bytes of w equals the byte whose copies fill `copies`.
inline uint64_t HasByte(uint64_t w, uint64_t copies) {
    const uint64_t x = w ^ copies;
    return (x - Ones) & ~x & Highs;
}

// The first byte in [p, end) at which a line stops, or end. Eight bytes at a time while none of them
// stops the line, then byte by byte.
const uint8_t* FindStop(const uint8_t* p, const uint8_t* end) {
    while (end - p >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        if (HasByte(w, CarriageReturn * Ones) | HasByte(w, LineFeed * Ones) | HasByte(w, CtrlZ * Ones)) break;
        p += 8;
    }
    while (p != end && !Stops[*p]) ++p;
    return p;
}

}  // namespace

LineReader::LineReader(InputFile* file) : file_(file), buffer_(new uint8_t[LineReaderBlockSize]) {}

bool LineReader::Fill() {
    if (position_ < end_) return true;
    if (fileDone_) return false;
    position_ = 0;
    // Deliberate: a read error ends the data like the end of the file; the reader goes on with what
    // it has read.
    end_ = 0;
    // A request to close the viewer (a termination signal) ends the data here: the reader stops
    // within a block instead of reading the rest of a file of any size.
    if (!CloseRequested() && !(stop_ && stop_())) end_ = ReadInputFile(file_, buffer_.get(), LineReaderBlockSize);
    if (end_ == 0) fileDone_ = true;
    return end_ > 0;
}

bool LineReader::AtEnd() { return stopped_ || !Fill() || buffer_[position_] == CtrlZ; }

int LineReader::ReadLine(uint8_t* line) {
    int length = 0;
    while (!stopped_ && Fill()) {
        const uint8_t* start = buffer_.get() + position_;
        const uint8_t* end = buffer_.get() + end_;
        const uint8_t* p = FindStop(start, end);
        const size_t run = static_cast<size_t>(p - start);
        const size_t kept = std::min(run, static_cast<size_t>(MaxLineLength - length));
        std::memcpy(line + length, start, kept);  // the rest of a long line is skipped
        length += static_cast<int>(kept);
        position_ += run;
        if (p == end) continue;  // the line goes on in the next block
        if (*p == CtrlZ) {
            stopped_ = true;  // nothing after it is data
            break;
        }
        ++position_;
        if (*p == CarriageReturn && Fill() && buffer_[position_] == LineFeed) ++position_;
        break;
    }
    return length;
}
