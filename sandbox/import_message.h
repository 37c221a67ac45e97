// The messages the importer's process sends to the viewer: their kinds, and their framing on the
// pipe (kind, 32-bit length, bytes) with the bound on each message's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class ImportMessage : char {
    Progress = 'P',      // the share of the work done, a float from 0 to 1
    Refused = 'R',       // a file the model names that lies outside its folder: the name
    Others = 'O',        // the points, lines, faces and faces without area the file held, and its own up
                         // axis (64-bit counts)
    Error = 'E',         // the file cannot be imported: why
    InputOutput = 'X',   // a read failed: "NAME: reason"
    OutOfMemory = 'L',   // the memory ran out (no bytes)
    Meshes = 'M',        // the meshes, packed: the last message of a run that worked
    ConfineFailed = 'C', // the process could not be confined: why (it ends at once)
    NotDirect = 'D',     // the direct readers leave the file, and this program has no other: the
                         // importer with assimp reads it (no bytes; the only message of the run)
};

// True for a byte that names one of the kinds above.
bool IsImportMessage(char kind);

// The longest message of each kind: the meshes may be large (the store holds at most 65,535 faces,
// so 256 MB is far beyond a sound packing); every other message is a few words or a name.
constexpr size_t MaxMeshesMessage = size_t{1} << 28;
constexpr size_t MaxOtherMessage = 4096;
size_t MaxMessageBytes(ImportMessage kind);

// One message framed for the pipe: empty when its bytes are longer than its kind allows.
std::string FrameMessage(ImportMessage kind, const std::string& bytes);

// Progress and the counts of other primitives as message bytes, and back (false on bytes of
// another length or a share outside 0..1).
std::string ProgressBytes(float done);
bool ProgressFromBytes(const std::string& bytes, float& done);
constexpr size_t CountsInMessage = 5;
std::string CountsBytes(const uint64_t (&counts)[CountsInMessage]);
bool CountsFromBytes(const std::string& bytes, uint64_t (&counts)[CountsInMessage]);

// The viewer's side: bytes from the pipe in, whole messages out. A head naming no kind, or a length
// past its kind's bound, stops the reading for good with Fault() set ("it sent a message too long").
class MessageReader {
public:
    void Add(const char* bytes, size_t n);
    // The next whole message, false when none is waiting (or after a fault).
    bool Next(ImportMessage& kind, std::string& bytes);
    const std::string& Fault() const { return fault_; }

private:
    std::string buffer_;
    size_t at_ = 0;
    std::string fault_;
};
