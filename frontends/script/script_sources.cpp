// The two ways a checked script is played back: a second pass over a regular file, or compact
// commands kept in memory (a pipe, standard input, text).
#include "frontends/script/script_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machine/console.h"
#include "machine/program_exit.h"
#include "frontends/script/script_lines.h"

namespace {

// ---- playing a regular file again ---------------------------------------------------------------

class FileScript : public ScriptSource {
public:
    // Takes over fd and closes it in the destructor. stream_ reads through the same descriptor
    // without owning it.
    FileScript(int fd, std::string name) : fd_(fd), name_(std::move(name)), stream_(fd) {}
    ~FileScript() override { ::close(fd_); }

    // Lets OpenScript run its checking pass on the stream that will play. That pass leaves the
    // stream at its end, so Rewind must come before the first Next.
    LineStream& Stream() { return stream_; }

    // Parses the file again line by line, so memory use does not grow with the script. The
    // checking pass accepted every line, so one that is too long or malformed now means the file
    // is different, and both cases share one message. The program ends with code 1 when reading
    // fails and with 2 when a line no longer parses.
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
            // The parser does not know the line number, so it is filled in here.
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
    // Returns false at the 64 MiB cap and then stores nothing.
    bool Put(uint8_t byte) {
        if (size_ == MaxStoredScriptBytes) return false;
        // A new block is due whenever the size is a multiple of 1 MiB, which includes the empty
        // store, so back() always exists below. Byte 1048576 becomes the first byte of the second
        // block.
        if (size_ % ChunkSize == 0) chunks_.emplace_back(new uint8_t[ChunkSize]);
        chunks_.back()[size_ % ChunkSize] = byte;
        ++size_;
        return true;
    }
    // The low bits go first: 300 is stored as 0xAC (its low seven bits, 44, with the high bit set)
    // and then 2. Counts below 128 take one byte.
    bool PutCount(size_t n) {  // seven bits a byte, the high bit set on all but the last
        while (n >= 0x80) {
            if (!Put(static_cast<uint8_t>(n | 0x80))) return false;
            n >>= 7;
        }
        return Put(static_cast<uint8_t>(n));
    }
    size_t Size() const { return size_; }
    // i is not checked and must be below Size().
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
        // Writes the kind, then the fields of that kind in the order in which Next reads them, so
        // the two switches must change together. After the first failed Put, ok stops all later
        // ones, which leaves part of a command in the store. A store that returned false must
        // therefore not be played, and CheckLines gives up at that point.
        bool ok = store_.Put(static_cast<uint8_t>(c.kind));
        switch (c.kind) {
            case ScriptCommand::Mouse:
                for (uint16_t v : {c.x, c.y}) ok = ok && store_.Put(static_cast<uint8_t>(v)) && store_.Put(static_cast<uint8_t>(v >> 8));
                // One byte is enough because the parser admits only 0 to 7.
                ok = ok && store_.Put(static_cast<uint8_t>(c.buttons));
                break;
            case ScriptCommand::Key:
                ok = ok && store_.PutCount(c.keys.size());
                for (const ScriptKey& k : c.keys)
                    ok = ok && store_.Put(k.value) && store_.Put(k.extended ? 1 : 0) &&
                         store_.Put(static_cast<uint8_t>(k.named));
                break;
            case ScriptCommand::Save:
            case ScriptCommand::Open:
                ok = ok && store_.PutCount(c.path.size());
                for (char ch : c.path) ok = ok && store_.Put(static_cast<uint8_t>(ch));
                break;
            case ScriptCommand::View:
                for (float v : {c.azimuth, c.elevation, c.distance, c.focal}) {
                    uint32_t bits;
                    // Copying the bit pattern brings back exactly the same float. The shifts fix
                    // the byte order, low byte first, whatever the machine's own order is.
                    std::memcpy(&bits, &v, sizeof bits);
                    for (int shift = 0; shift < 32; shift += 8) ok = ok && store_.Put(static_cast<uint8_t>(bits >> shift));
                }
                ok = ok && store_.Put(c.focalGiven ? 1 : 0);
                break;
            case ScriptCommand::Release:
            case ScriptCommand::Reload:
            case ScriptCommand::Reset:
            case ScriptCommand::Fit:
                break;
        }
        return ok;
    }

    // Relies on the store holding whole commands: only the start of a command is checked against
    // the end, and the reads after it are not.
    bool Next(ScriptCommand& c) override {
        if (read_ == store_.Size()) return false;
        c.kind = static_cast<ScriptCommand::Kind>(Byte());
        // Line numbers are not stored. The zero clears what a reused command may still hold.
        c.line = 0;
        switch (c.kind) {
            case ScriptCommand::Mouse:
                c.x = Word();
                c.y = Word();
                c.buttons = Byte();
                break;
            case ScriptCommand::Key: {
                const size_t n = Count();
                // resize also drops surplus keys left from an earlier command, and the loop
                // overwrites each one that remains.
                c.keys.resize(n);
                for (ScriptKey& k : c.keys) {
                    k.value = Byte();
                    k.extended = Byte() != 0;
                    k.named = static_cast<InputKey>(Byte());
                }
                break;
            }
            case ScriptCommand::Save:
            case ScriptCommand::Open: {
                const size_t n = Count();
                c.path.resize(n);
                for (char& ch : c.path) ch = static_cast<char>(Byte());
                break;
            }
            case ScriptCommand::View:
                for (float* v : {&c.azimuth, &c.elevation, &c.distance, &c.focal}) {
                    uint32_t bits = 0;
                    for (int shift = 0; shift < 32; shift += 8) bits |= static_cast<uint32_t>(Byte()) << shift;
                    std::memcpy(v, &bits, sizeof bits);
                }
                c.focalGiven = Byte() != 0;
                break;
            case ScriptCommand::Release:
            case ScriptCommand::Reload:
            case ScriptCommand::Reset:
            case ScriptCommand::Fit:
                break;
        }
        return true;
    }

private:
    uint8_t Byte() { return store_.At(read_++); }
    uint16_t Word() {  // low byte first
        // Read in a statement of its own because the operands of | have no fixed order of
        // evaluation, and the bytes could otherwise be swapped.
        const uint8_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    // Undoes PutCount: 0xAC gives 44, then 2 shifted by seven adds 256, which makes 300. The first
    // byte without the high bit ends the count.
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
    // line and command are reused for the whole script, so their buffers are not allocated afresh
    // for each line. The first bad line ends the check, and message is set only on failure.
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
        // The parts are tested in this order so that blank lines and a null keep never reach Keep.
        if (kind == ScriptLineKind::Command && keep != nullptr && !keep->Keep(command)) {
            message = LineMessage(stream.Number(), "the script is too large to keep: more than " +
                                                       std::to_string(MaxStoredScriptBytes >> 20) +
                                                       " MiB of commands (a script in a file has no such limit)");
            return false;
        }
    }
}

}  // namespace

// text is needed only during this call, since the kept commands are copies. Empty text is valid
// and gives a script whose first Next returns false.
std::unique_ptr<ScriptSource> ScriptFromText(const std::string& text, std::string& message) {
    auto stored = std::make_unique<StoredScript>();
    LineStream stream(text.data(), text.size());
    if (!CheckLines(stream, stored.get(), message)) return nullptr;
    return stored;
}

std::unique_ptr<ScriptSource> OpenScript(const std::string& path, std::string& message) {
    if (path == "-") {
        auto stored = std::make_unique<StoredScript>();
        // Standard input is kept in memory even when it is redirected from a regular file. Its
        // descriptor is not closed here.
        LineStream stream(STDIN_FILENO);
        if (!CheckLines(stream, stored.get(), message)) return nullptr;
        return stored;
    }
    // O_NOCTTY keeps a terminal opened by name from becoming the controlling terminal, and
    // O_CLOEXEC keeps the descriptor out of programs started later.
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
        // The result is held so that fd is closed on success and on failure alike. The commands no
        // longer need it.
        const bool ok = CheckLines(stream, stored.get(), message);
        ::close(fd);
        if (!ok) return nullptr;
        return stored;
    }
    // From here on file owns fd, so the returns below close it without a call of their own.
    auto file = std::make_unique<FileScript>(fd, path);
    if (!CheckLines(file->Stream(), nullptr, message)) return nullptr;
    // The check has read to the end. Without going back, the first Next would report the end of
    // the script and nothing would play.
    if (!file->Stream().Rewind()) {
        message = std::string("cannot read the script: ") + std::strerror(file->Stream().Error());
        return nullptr;
    }
    return file;
}
