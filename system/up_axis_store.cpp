// The up-axis store: a text file of one entry a line ("AXIS SIZE PATH") under a header line, read
// whole and written whole through an atomic replacement.
#include "system/up_axis_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "system/atomic_file.h"
#include "system/files.h"  // the store read in blocks

namespace {

// Keeps one axis word per model file in a small text file, read again for each lookup or change,
// so nothing is held in memory between calls. A lookup parses the whole store and returns the axis
// of the entry whose path and size both match. A change drops the entries of that path, puts the
// new one last and writes everything back, so the lines run from the oldest choice to the newest.
// Reading is strict: one bad line refuses the whole store.
constexpr char Header[] = "velaro up axes 1";

struct Entry {
    std::string axis;
    uint64_t size = 0;
    std::string path;
};

// One to 8 bytes with no blank, control character or DEL, so an axis cannot break the fields or
// the line of its entry. The cast lets bytes from 0x80 up pass, which a signed char would compare
// as negative.
bool IsWord(const std::string& text) {
    if (text.empty() || text.size() > 8) return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 127) return false;
    return true;
}

// At most 19 digits: even 9999999999999999999 is below 2^64, so the sum cannot overflow. size is
// set on success alone.
bool IsSize(const std::string& text, uint64_t& size) {
    if (text.empty() || text.size() > 19) return false;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    size = n;
    return true;
}

// One entry line; false when it is not one.
bool ParseEntry(const std::string& line, Entry& entry) {
    // Only the first two spaces divide the line, so a path may hold spaces itself: "+Z 120 /a
    // b.asc" gives "+Z", 120 and "/a b.asc".
    const size_t first = line.find(' ');
    if (first == std::string::npos) return false;
    const size_t second = line.find(' ', first + 1);
    if (second == std::string::npos) return false;
    entry.axis = line.substr(0, first);
    entry.path = line.substr(second + 1);
    return IsWord(entry.axis) && IsSize(line.substr(first + 1, second - first - 1), entry.size) &&
           entry.path.size() > 1 && entry.path[0] == '/';
}

// The store's entries; a missing store has none. False, with the problem, for a store that cannot be
// read or is not one.
bool ReadStore(const std::string& path, std::vector<Entry>& entries, std::string& problem) {
    entries.clear();
    std::string why;
    const OpenProblem open = FindOpenProblem(path, why);
    // No store yet is the normal state before the first choice, not a problem to report.
    if (open == OpenProblem::NoSuchFile) return true;
    if (open != OpenProblem::None) {
        problem = path + ": cannot read it: " + OpenProblemText(open, why);
        return false;
    }
    InputFile* file = OpenInputFile(path);
    if (file == nullptr) {
        problem = path + ": cannot read it";
        return false;
    }
    std::string bytes;
    char block[8192];
    // The length is tested after each read, so a store of exactly the limit still passes; a longer
    // one ends the loop with at most one block too many, which the check below refuses.
    for (size_t n; (n = ReadInputFile(file, block, sizeof block)) > 0 && bytes.size() <= MostUpAxisStoreBytes;)
        bytes.append(block, n);
    const bool failed = InputFileFailed(file, &why);
    CloseInputFile(file);
    if (failed) {
        problem = path + ": cannot read it: " + why;
        return false;
    }
    if (bytes.size() > MostUpAxisStoreBytes) {
        problem = path + ": longer than " + std::to_string(MostUpAxisStoreBytes) + " bytes";
        return false;
    }
    size_t at = 0, number = 0;
    while (at < bytes.size()) {
        ++number;
        const size_t end = bytes.find('\n', at);
        // The last line needs its line feed too, as WriteStore gives it: a file cut off inside a
        // path is refused instead of yielding a shorter path.
        if (end == std::string::npos) {
            problem = path + ": line " + std::to_string(number) + " is cut short";
            return false;
        }
        const std::string line = bytes.substr(at, end - at);
        at = end + 1;
        Entry entry;
        if (number == 1 ? line != Header : !ParseEntry(line, entry)) {
            problem = path + ": line " + std::to_string(number) + (number == 1 ? " is not the store's header" : " is not an entry");
            return false;
        }
        if (number > 1) entries.push_back(entry);
    }
    if (number == 0) {
        problem = path + ": empty";
        return false;
    }
    return true;
}

// Makes the folder and those above it (only the user may enter what is made).
bool MakeFolders(const std::string& folder, std::string& reason) {
    // The search starts at 1 to pass over the leading slash. For "/home/u/.local" it makes
    // "/home", "/home/u" and, when no slash is left, the whole path; folders that exist already
    // give EEXIST and are passed over.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

bool WriteStore(const std::string& path, const std::vector<Entry>& entries, std::string& reason) {
    // With no entries the file itself goes, and one that was already missing counts as done.
    if (entries.empty()) {
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
        reason = path + ": " + std::strerror(errno);
        return false;
    }
    std::string bytes = std::string(Header) + "\n";
    for (const Entry& entry : entries) bytes += entry.axis + " " + std::to_string(entry.size) + " " + entry.path + "\n";
    AtomicFile file;
    std::string why;
    // The chain stops at the first step that fails, so why holds that step's reason.
    if (file.Begin(path, why) && file.Write(bytes.data(), bytes.size(), why) && file.Commit(why)) return true;
    reason = path + ": " + why;
    return false;
}

// A path the store can hold: absolute, on one line.
bool Storable(const std::string& path) { return path.size() > 1 && path[0] == '/' && path.find('\n') == std::string::npos; }

}  // namespace

std::string ViewerStateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/velaro";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/velaro";
    return "";
}

std::string UpAxisStorePath() {
    const std::string folder = ViewerStateFolder();
    return folder.empty() ? "" : folder + "/up-axes";
}

std::string RememberedUpAxis(const std::string& path, uint64_t size, std::string& problem) {
    problem.clear();
    const std::string store = UpAxisStorePath();
    if (store.empty() || !Storable(path)) return "";
    std::vector<Entry> entries;
    if (!ReadStore(store, entries, problem)) return "";
    // The size must match as well: a file replaced by one of another size under the same path gets
    // no axis.
    for (const Entry& entry : entries)
        if (entry.path == path && entry.size == size) return entry.axis;
    return "";
}

bool RememberUpAxis(const std::string& path, uint64_t size, const std::string& axis, std::string& reason) {
    const std::string store = UpAxisStorePath();
    if (store.empty()) {
        reason = "no state folder (neither XDG_STATE_HOME nor HOME is set)";
        return false;
    }
    // An empty axis is the request to forget, so it skips the word check.
    if (!axis.empty() && !IsWord(axis)) {
        reason = "not an axis: " + axis;
        return false;
    }
    if (!Storable(path)) {
        reason = "its path is not known, or does not fit on one line";
        return false;
    }
    std::vector<Entry> entries;
    std::string problem;
    if (!ReadStore(store, entries, problem)) entries.clear();  // a damaged store is replaced
    std::vector<Entry> kept;
    for (Entry& entry : entries)
        if (entry.path != path) kept.push_back(std::move(entry));  // the same path of another size too
    if (!axis.empty()) {
        // Makes room for one more: with 1000 kept, everything before the last 999 goes, which is
        // the first and oldest entry, and the new one makes 1000 again.
        if (kept.size() >= MostRememberedAxes) kept.erase(kept.begin(), kept.end() - (MostRememberedAxes - 1));
        kept.push_back({axis, size, path});
    }
    // Moving entries out above leaves their number unchanged, so entries.empty() still tells
    // whether any were read. Returning here avoids making the folder only to have nothing to put
    // in it.
    if (kept.empty() && entries.empty() && axis.empty()) return true;  // nothing to forget
    const size_t slash = store.rfind('/');
    // The folder must exist before the atomic write can begin in it. An empty kept list makes
    // WriteStore remove the file.
    return MakeFolders(store.substr(0, slash), reason) && WriteStore(store, kept, reason);
}
