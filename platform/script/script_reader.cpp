// Script lines: a bounded line stream, the parser of the three commands, and the two ways a checked
// script is played back (a second pass over a file, or compact commands kept in memory).
#include "platform/script/script_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/console.h"
#include "platform/program_exit.h"
#include "platform/utf8_text.h"

namespace {

// ---- the line stream ----------------------------------------------------------------------------

// Lines of a file descriptor or of text in memory, each at most MaxScriptLineLength bytes; a longer
// line stops the stream without being kept.
class LineStream {
public:
    // The stream reads from the descriptor but never closes it, so whoever opened it must close
    // it, and must keep it open while lines are being read.
    explicit LineStream(int fd) : fd_(fd), block_(new char[BlockSize]) {}
    // The text is not copied here, so it must outlive the stream. A non-null text_ is what makes
    // Fill take its bytes from memory instead of the descriptor; the data() of an empty
    // std::string is not null either, so an empty script ends at once.
    LineStream(const char* text, size_t length) : text_(text), textLeft_(length), block_(new char[BlockSize]) {}

    // Only Line carries a usable line. After TooLong or ReadError the caller has to stop, and
    // Error() then explains a ReadError.
    enum Result { Line, End, TooLong, ReadError };

    // The next line, its LF not included; the line number counts every line read so far.
    Result Next(std::string& line) {
        line.clear();
        for (;;) {
            // The block is refilled only once it is used up. A line may therefore arrive in
            // pieces: with 4 of its 10 bytes at the end of one block, the loop appends a run of 4,
            // refills, and appends the other 6.
            if (position_ == end_ && !Fill()) {
                // A failed read and the end of the input both make Fill return false; error_ tells
                // them apart. Bytes of a line already gathered are not handed out as a line when
                // the read fails.
                if (error_ != 0) return ReadError;
                // Nothing gathered means that the input was empty or that the last line ended with
                // its LF, so "key a" plus LF is one line and not two.
                if (line.empty()) return End;
                ++number_;
                return Line;  // a last line without its LF
            }
            const char* start = block_.get() + position_;
            const void* lf = std::memchr(start, '\n', end_ - position_);
            const size_t run = lf != nullptr ? static_cast<const char*>(lf) - start : end_ - position_;
            // Checked before the append, so the line never grows past the limit even if no LF ever
            // comes. A line of exactly MaxScriptLineLength bytes passes; a CR before the LF counts
            // as one of them.
            if (line.size() + run > MaxScriptLineLength) {
                // The long line is counted as well, so that Number() names it in the message. Its
                // bytes are not skipped, hence another call would not reach the line after it.
                ++number_;
                return TooLong;
            }
            line.append(start, run);
            position_ += run;
            if (lf != nullptr) {
                // Steps over the LF, which the run left out; otherwise the next call would find it
                // again and return an empty line.
                ++position_;
                ++number_;
                return Line;
            }
        }
    }

    long long Number() const { return number_; }
    int Error() const { return error_; }

    // Starts again from the first byte of the file (a regular file only).
    bool Rewind() {
        // Needs a seekable descriptor: lseek returns the new offset, so anything but 0 is a
        // failure, and errno is kept for the message.
        if (::lseek(fd_, 0, SEEK_SET) != 0) {
            error_ = errno;
            return false;
        }
        // Bytes read ahead belong to the old position and must be dropped together with the seek.
        // The line number restarts too, so that the second pass numbers the lines as the first
        // did.
        position_ = end_ = 0;
        number_ = 0;
        return true;
    }

private:
    static constexpr size_t BlockSize = 1 << 16;

    // Replaces the used-up block with the next bytes of the source and returns false when there
    // are none. Both positions are zeroed first, so a failed or empty read leaves an empty block
    // rather than old bytes.
    bool Fill() {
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
            // A short read is normal, for instance from a pipe, and just gives a shorter block.
            // Zero bytes mean the end of the input: the result is false with error_ still 0, which
            // Next relies on.
            if (got >= 0) {
                end_ = static_cast<size_t>(got);
                return got > 0;
            }
            // A signal that interrupts the read before any byte arrived is not an error of the
            // script, so the read is tried again.
            if (errno != EINTR) {
                error_ = errno;
                return false;
            }
        }
    }

    int fd_ = -1;
    const char* text_ = nullptr;
    size_t textLeft_ = 0;
    std::unique_ptr<char[]> block_;
    size_t position_ = 0, end_ = 0;
    long long number_ = 0;
    int error_ = 0;
};

// ---- the parser ---------------------------------------------------------------------------------

const char* const MouseForm = "mouse needs X Y [B]: X and Y from 0 to 65535, B from 0 to 7";
const char* const KeyForm =
    "key needs K [K ...]: each a character from ! to ~, esc, enter, space, up, down, left, right, home, "
    "end, pgup, pgdn, ins, del, code:N or scan:N with N from 0 to 255";
const char* const SaveForm = "save needs FILE: one path without blanks or control characters";

// Up to `capacity` words of the line, split at blanks and tabs; the count of all its words.
size_t SplitWords(std::string_view line, std::string_view* words, size_t capacity) {
    size_t count = 0;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // Trailing blanks end the scan here without adding a word. Every stored word thus has at
        // least one character, which lets ParseScriptLine look at words[0][0] once the count is
        // not 0.
        if (i == line.size()) break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Words past the capacity are counted but not stored, so a caller can still see that a
        // line has too many. Stored words point into the line and are valid only as long as its
        // bytes are.
        if (count < capacity) words[count] = line.substr(start, i - start);
        ++count;
    }
    return count;
}

// Plain decimal digits (any number of them, leading zeros too) in 0..limit.
bool ParseNumber(std::string_view text, unsigned long limit, unsigned long& value) {
    if (text.empty()) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
        // With a limit of 255, "2560" goes 2, 25, 256 and then 2560, which is cut back to 256. The
        // value stays above the limit whatever digits follow, yet the loop goes on so that a later
        // non-digit is noticed as well.
        if (value > limit) value = limit + 1;  // stays too large, never overflows
    }
    return value <= limit;
}

// Tries the forms in turn: a single character, a name, then code:N or scan:N. The result is a byte
// and a flag for extended keys, so "up" and "scan:72" give the same key, as do "esc" and
// "code:27".
bool ParseKey(std::string_view word, ScriptKey& key) {
    struct Named {
        const char* name;
        uint8_t value;
        bool extended;
    };
    static const Named names[] = {
        {"esc", 27, false}, {"enter", 13, false}, {"space", 32, false}, {"up", 72, true},
        {"down", 80, true}, {"left", 75, true},   {"right", 77, true},  {"home", 71, true},
        {"end", 79, true},  {"pgup", 73, true},   {"pgdn", 81, true},   {"ins", 82, true},
        {"del", 83, true},
    };
    // A single character always stands for itself: "7" is the character with code 55, while code 7
    // has to be written "code:7". A space can't be written this way because it separates words,
    // hence the name "space".
    if (word.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(word[0]);
        if (c < 33 || c > 126) return false;
        key = {c, false};
        return true;
    }
    for (const Named& n : names) {
        if (word == n.name) {
            key = {n.value, n.extended};
            return true;
        }
    }
    unsigned long value;
    // The prefix test comes first because substr(5) throws on a word shorter than five characters.
    // A bare "code:" leaves an empty number, which ParseNumber refuses.
    if (word.substr(0, 5) == "code:" && ParseNumber(word.substr(5), 255, value)) {
        key = {static_cast<uint8_t>(value), false};
        return true;
    }
    if (word.substr(0, 5) == "scan:" && ParseNumber(word.substr(5), 255, value)) {
        key = {static_cast<uint8_t>(value), true};
        return true;
    }
    return false;
}

}  // namespace

// Fills only the fields that belong to the line's kind, so a command reused from line to line
// keeps old values in the others. On Malformed, `expected` says what was wanted and the command
// may be half changed; on Blank the command is untouched.
ScriptLineKind ParseScriptLine(const char* text, size_t length, ScriptCommand& command, std::string& expected) {
    std::string_view line(text, length);
    // The stream cuts lines at LF only, so a file with CR LF line ends leaves a CR here that would
    // otherwise stick to the last word. Just one is removed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view words[5];
    const size_t count = SplitWords(line, words, 5);
    // Only the first word decides about a comment: "#mouse 1 2" is ignored, but "key #" types that
    // character.
    if (count == 0 || words[0][0] == '#') return ScriptLineKind::Blank;
    const std::string_view name = words[0];
    if (name == "mouse") {
        unsigned long x, y, b = 0;
        // The count is tested before any word is parsed, since the slots past it are empty.
        // Without a fourth word b keeps its 0, so "mouse 10 20" also means that no button is down.
        if (count < 3 || count > 4 || !ParseNumber(words[1], 65535, x) || !ParseNumber(words[2], 65535, y) ||
            (count == 4 && !ParseNumber(words[3], 7, b))) {
            expected = MouseForm;
            return ScriptLineKind::Malformed;
        }
        command.kind = ScriptCommand::Mouse;
        command.x = static_cast<uint16_t>(x);
        command.y = static_cast<uint16_t>(y);
        command.buttons = static_cast<uint16_t>(b);
        return ScriptLineKind::Command;
    }
    if (name == "key") {
        command.kind = ScriptCommand::Key;
        // The command may still hold the keys of an earlier line, and those would be typed again
        // before the new ones.
        command.keys.clear();
        // Every word after the keyword, however many.
        size_t i = static_cast<size_t>(name.data() - line.data()) + name.size();
        // Splits the line a second time because the words array holds five at most. Scanning
        // starts right after the keyword: in "key a up" at index 3, which finds "a" and then "up".
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i == line.size()) break;
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            ScriptKey key;
            if (!ParseKey(line.substr(start, i - start), key)) {
                expected = KeyForm;
                return ScriptLineKind::Malformed;
            }
            command.keys.push_back(key);
        }
        if (command.keys.empty()) {
            expected = KeyForm;
            return ScriptLineKind::Malformed;
        }
        return ScriptLineKind::Command;
    }
    if (name == "save") {
        // A NUL byte or another control character would make the file another name than the line's.
        if (count != 2 || HasControlCharacter(words[1])) {
            expected = SaveForm;
            return ScriptLineKind::Malformed;
        }
        command.kind = ScriptCommand::Save;
        // The path is copied, as the word only points into the caller's line buffer, which the
        // next line overwrites.
        command.path.assign(words[1].data(), words[1].size());
        return ScriptLineKind::Command;
    }
    expected = "unknown command: the commands are mouse, key and save";
    return ScriptLineKind::Malformed;
}

// The ranges and key names given here are repeated by hand from the parser and the form messages
// above, so a change to one has to be made in all of them.
const char* ScriptFormatHelp() {
    return "Script lines (one a line; blank lines and lines starting with # are ignored):\n"
           "  mouse X Y [B]   the mouse service reports column X, row Y (0 to 65535; the\n"
           "                  picture's columns are 0 to 319 and its rows 0 to 199) and\n"
           "                  buttons B (0 to 7): 1 left: turns the object (azimuth 2X,\n"
           "                  elevation 2Y, in degrees); 2 right: moves the light;\n"
           "                  3 left and right: distance X, focal length 10Y; 4 middle:\n"
           "                  moves the projection centre to (X, Y); 0, 5, 6, 7: nothing\n"
           "  key K [K ...]   keys, each a character (! to ~), esc enter space up down left\n"
           "                  right home end pgup pgdn ins del, code:N (character N) or\n"
           "                  scan:N (extended key N), every one of them in turn; angles\n"
           "                  change by 1 or 10 degrees a key\n"
           "  save FILE       write the screen as an indexed PNG (N x (320 x 240) with\n"
           "                  --scale N)\n"
           "Numbers are plain decimal digits (leading zeros allowed). The script may come\n"
           "from standard input (--script -).\n";
}

namespace {

// ---- playing a regular file again ---------------------------------------------------------------

class FileScript : public ScriptSource {
public:
    // Takes over the descriptor, which the destructor closes; stream_ only borrows it. OpenScript
    // first runs the check through Stream() and rewinds, and only then may Next be called.
    FileScript(int fd, std::string name) : fd_(fd), name_(std::move(name)), stream_(fd) {}
    ~FileScript() override { ::close(fd_); }

    LineStream& Stream() { return stream_; }

    // Parses the file again line by line, so that memory use does not grow with the length of the
    // script. Blank lines are passed over, and false means that the file has ended.
    bool Next(ScriptCommand& command) override {
        for (;;) {
            const LineStream::Result got = stream_.Next(line_);
            if (got == LineStream::End) return false;
            if (got == LineStream::ReadError) {
                ConsoleWriteError(name_ + ": cannot read the script: " + std::strerror(stream_.Error()));
                ExitProgram(1);
            }
            std::string expected;
            const ScriptLineKind kind =
                got == LineStream::TooLong ? ScriptLineKind::Malformed
                                           : ParseScriptLine(line_.data(), line_.size(), command, expected);
            if (kind == ScriptLineKind::Blank) continue;
            if (kind == ScriptLineKind::Malformed) {
                ConsoleWriteError(name_ + ": line " + std::to_string(stream_.Number()) +
                                  ": the script changed while it ran");
                ExitProgram(2);
            }
            command.line = stream_.Number();
            return true;
        }
    }

private:
    int fd_;
    std::string name_;
    LineStream stream_;
    std::string line_;
};

// ---- compact commands in memory ----------------------------------------------------------------

// Bytes in blocks of 1 MiB, so that growing never copies what is kept.
class CommandStore {
public:
    bool Put(uint8_t byte) {
        if (size_ == MaxStoredScriptBytes) return false;
        // True for the very first byte as well, so an empty store holds no chunk. The byte with
        // index 1048581 lies in chunk 1 at offset 5.
        if (size_ % ChunkSize == 0) chunks_.emplace_back(new uint8_t[ChunkSize]);
        chunks_.back()[size_ % ChunkSize] = byte;
        ++size_;
        return true;
    }
    // 300 is stored as 0xAC 0x02: the low seven bits, 0x2C, with the high bit set, then 300 >> 7 =
    // 2. Counts below 128 take one byte.
    bool PutCount(size_t n) {  // seven bits a byte, the high bit set on all but the last
        while (n >= 0x80) {
            if (!Put(static_cast<uint8_t>(n | 0x80))) return false;
            n >>= 7;
        }
        return Put(static_cast<uint8_t>(n));
    }
    size_t Size() const { return size_; }
    uint8_t At(size_t i) const { return chunks_[i / ChunkSize][i % ChunkSize]; }

private:
    static constexpr size_t ChunkSize = size_t{1} << 20;
    std::vector<std::unique_ptr<uint8_t[]>> chunks_;
    size_t size_ = 0;
};

class StoredScript : public ScriptSource {
public:
    // Keeps a command; false when the store is full.
    bool Keep(const ScriptCommand& c) {
        // Each record starts with its kind, followed by that kind's data, in exactly the order in
        // which Next reads it; the two must change together. Once a Put fails, ok stops all later
        // ones, and the half-written record makes the store unfit for playing.
        bool ok = store_.Put(static_cast<uint8_t>(c.kind));
        switch (c.kind) {
            case ScriptCommand::Mouse:
                // Low byte first, as Word expects: "mouse 300 100 1" stores 0x2C 0x01 for X, 0x64
                // 0x00 for Y and then 0x01. One byte is enough for the buttons because the parser
                // limits them to 7.
                for (uint16_t v : {c.x, c.y}) ok = ok && store_.Put(static_cast<uint8_t>(v)) && store_.Put(static_cast<uint8_t>(v >> 8));
                ok = ok && store_.Put(static_cast<uint8_t>(c.buttons));
                break;
            case ScriptCommand::Key:
                ok = ok && store_.PutCount(c.keys.size());
                // Two bytes a key, value and flag, so "key a up" becomes the count 2 and then 97 0
                // 72 1.
                for (const ScriptKey& k : c.keys) ok = ok && store_.Put(k.value) && store_.Put(k.extended ? 1 : 0);
                break;
            case ScriptCommand::Save:
                ok = ok && store_.PutCount(c.path.size());
                for (char ch : c.path) ok = ok && store_.Put(static_cast<uint8_t>(ch));
                break;
        }
        return ok;
    }

    bool Next(ScriptCommand& c) override {
        // Records have no end mark. This test is reliable only because each call consumes exactly
        // one whole record, leaving read_ at the next kind byte or at the end.
        if (read_ == store_.Size()) return false;
        c.kind = static_cast<ScriptCommand::Kind>(Byte());
        // Line numbers are not stored, so commands played from memory carry 0.
        c.line = 0;
        switch (c.kind) {
            case ScriptCommand::Mouse:
                c.x = Word();
                c.y = Word();
                c.buttons = Byte();
                break;
            case ScriptCommand::Key: {
                const size_t n = Count();
                // Resizing also drops surplus keys left in the reused command by a longer earlier
                // line.
                c.keys.resize(n);
                for (ScriptKey& k : c.keys) {
                    k.value = Byte();
                    k.extended = Byte() != 0;
                }
                break;
            }
            case ScriptCommand::Save: {
                const size_t n = Count();
                c.path.resize(n);
                for (char& ch : c.path) ch = static_cast<char>(Byte());
                break;
            }
        }
        return true;
    }

private:
    uint8_t Byte() { return store_.At(read_++); }
    uint16_t Word() {  // low byte first
        // Read in a statement of its own: the operands of | have no fixed order of evaluation, so
        // two calls of Byte() in one expression could swap the halves.
        const uint8_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    // Undoes PutCount: 0xAC gives 0x2C = 44 with more to come, then 0x02 adds 2 << 7 = 256, which
    // makes 300.
    size_t Count() {
        size_t n = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = Byte();
            n |= static_cast<size_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return n;
        }
    }

    CommandStore store_;
    size_t read_ = 0;
};

std::string LineMessage(long long number, const std::string& what) {
    return "line " + std::to_string(number) + ": " + what;
}

// Reads the stream to its end, checking every line; keeps the commands in `keep` when it is given.
bool CheckLines(LineStream& stream, StoredScript* keep, std::string& message) {
    std::string line;
    ScriptCommand command;
    for (;;) {
        const LineStream::Result got = stream.Next(line);
        if (got == LineStream::End) return true;
        if (got == LineStream::ReadError) {
            message = std::string("cannot read the script: ") + std::strerror(stream.Error());
            return false;
        }
        if (got == LineStream::TooLong) {
            message = LineMessage(stream.Number(), "longer than " + std::to_string(MaxScriptLineLength) +
                                                       " characters");
            return false;
        }
        std::string expected;
        const ScriptLineKind kind = ParseScriptLine(line.data(), line.size(), command, expected);
        if (kind == ScriptLineKind::Malformed) {
            message = LineMessage(stream.Number(), expected);
            return false;
        }
        // Without `keep` the commands are only checked, so the size limit applies just to scripts
        // held in memory.
        if (kind == ScriptLineKind::Command && keep != nullptr && !keep->Keep(command)) {
            message = LineMessage(stream.Number(), "the script is too large to keep: more than " +
                                                       std::to_string(MaxStoredScriptBytes >> 20) +
                                                       " MiB of commands (a script in a file has no such limit)");
            return false;
        }
    }
}

}  // namespace

std::unique_ptr<ScriptSource> ScriptFromText(const std::string& text, std::string& message) {
    auto stored = std::make_unique<StoredScript>();
    LineStream stream(text.data(), text.size());
    if (!CheckLines(stream, stored.get(), message)) return nullptr;
    return stored;
}

std::unique_ptr<ScriptSource> OpenScript(const std::string& path, std::string& message) {
    if (path == "-") {
        auto stored = std::make_unique<StoredScript>();
        // Standard input is read to its end before playing starts, and its descriptor is left open
        // because it was not opened here.
        LineStream stream(STDIN_FILENO);
        if (!CheckLines(stream, stored.get(), message)) return nullptr;
        return stored;
    }
    // O_CLOEXEC keeps the descriptor out of programs started by exec, and O_NOCTTY keeps a
    // terminal named as the script from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        message = std::string("cannot read the script: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        message = S_ISDIR(st.st_mode) ? "cannot read the script: it is a directory"
                                      : std::string("cannot read the script: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        // A pipe or a device can be read once only: its commands are kept.
        auto stored = std::make_unique<StoredScript>();
        LineStream stream(fd);
        const bool ok = CheckLines(stream, stored.get(), message);
        ::close(fd);
        if (!ok) return nullptr;
        return stored;
    }
    // From here on the descriptor belongs to the FileScript, so the early returns below close it
    // through its destructor and must not close it themselves.
    auto file = std::make_unique<FileScript>(fd, path);
    if (!CheckLines(file->Stream(), nullptr, message)) return nullptr;
    // The check has left the file at its end; without going back, the first Next would report an
    // empty script.
    if (!file->Stream().Rewind()) {
        message = std::string("cannot read the script: ") + std::strerror(file->Stream().Error());
        return nullptr;
    }
    return file;
}
