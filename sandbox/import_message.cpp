// The importer's messages: kinds, bounds, framing and the reading of frames from the pipe.
#include "sandbox/import_message.h"

#include <cstring>

// Packs messages into byte frames and takes them apart again. FrameMessage puts a five-byte head
// before the payload; MessageReader gathers bytes in pieces of any size and yields whole frames,
// and both take the length bound from MaxMessageBytes. Numbers are copied in the machine's own
// byte order, so both ends must share it.
bool IsImportMessage(char kind) {
    switch (static_cast<ImportMessage>(kind)) {
        case ImportMessage::Progress:
        case ImportMessage::Refused:
        case ImportMessage::Others:
        case ImportMessage::Error:
        case ImportMessage::InputOutput:
        case ImportMessage::OutOfMemory:
        case ImportMessage::Meshes:
        case ImportMessage::NotDirect:
        case ImportMessage::ConfineFailed: return true;
    }
    return false;
}

size_t MaxMessageBytes(ImportMessage kind) {
    return kind == ImportMessage::Meshes ? MaxMeshesMessage : MaxOtherMessage;
}

std::string FrameMessage(ImportMessage kind, const std::string& bytes) {
    if (bytes.size() > MaxMessageBytes(kind)) return "";
    std::string frame(5, '\0');
    frame[0] = static_cast<char>(kind);
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    // The length fills bytes 1 to 4 and leaves out the head: a payload of 3 bytes makes a frame of
    // 8.
    std::memcpy(&frame[1], &n, 4);
    return frame + bytes;
}

std::string ProgressBytes(float done) { return std::string(reinterpret_cast<const char*>(&done), sizeof done); }

bool ProgressFromBytes(const std::string& bytes, float& done) {
    if (bytes.size() != sizeof done) return false;
    std::memcpy(&done, bytes.data(), sizeof done);
    // NaN fails both comparisons and is refused too; done has been overwritten by then.
    return done >= 0.0f && done <= 1.0f;
}

std::string CountsBytes(const uint64_t (&counts)[CountsInMessage]) {
    return std::string(reinterpret_cast<const char*>(counts), sizeof counts);
}

bool CountsFromBytes(const std::string& bytes, uint64_t (&counts)[CountsInMessage]) {
    if (bytes.size() != sizeof counts) return false;
    std::memcpy(counts, bytes.data(), sizeof counts);
    return true;
}

void MessageReader::Add(const char* bytes, size_t n) {
    if (!fault_.empty()) return;
    // Frames already read are dropped here, not in Next, so taking several in a row moves the
    // remaining bytes only once.
    buffer_.erase(0, at_);
    at_ = 0;
    buffer_.append(bytes, n);
}

bool MessageReader::Next(ImportMessage& kind, std::string& bytes) {
    if (!fault_.empty() || buffer_.size() - at_ < 5) return false;
    const char byte = buffer_[at_];
    uint32_t n = 0;
    std::memcpy(&n, buffer_.data() + at_ + 1, 4);
    if (!IsImportMessage(byte)) {
        fault_ = "it sent a message of no known kind";
        return false;
    }
    kind = static_cast<ImportMessage>(byte);
    // The bound is judged on the head, before the bytes come: a message too long is never stored.
    if (n > MaxMessageBytes(kind)) {
        fault_ = "it sent a message too long";
        buffer_.clear();
        at_ = 0;
        return false;
    }
    // The check for 5 bytes above keeps this subtraction from wrapping. With n = 10 and 12 bytes
    // waiting, 7 < 10: at_ stays on the head, and a later call reads it again.
    if (buffer_.size() - at_ - 5 < n) {
        buffer_.reserve(at_ + 5 + n);
        return false;
    }
    bytes.assign(buffer_, at_ + 5, n);
    at_ += 5 + n;
    return true;
}
