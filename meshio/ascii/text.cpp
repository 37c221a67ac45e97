// Text helpers: the file test, upper-casing with accent folding, blank-delimited words, integers.
#include "meshio/ascii/text.h"

#include "meshio/ascii/fold.h"
#include "system/files.h"

bool FileExists(const std::string& name) {
    // Only a regular file that can be opened for reading counts: it is opened and closed again at
    // once and never created. Deliberate: a file the user may not write is still found, and a
    // directory, FIFO or device counts as missing, because it could not be read as a mesh.
    return RegularFileReadable(name);
}

std::string UpperFold(const std::string& s) {
    std::string result(s);
    for (char& c : result) c = static_cast<char>(FoldChar(static_cast<uint8_t>(c)));
    return result;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The 32-bit value of s, or false when s is not a number.
bool ParseInt32(const std::string& s, uint32_t& value) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == n) return false;  // nothing, or a lone sign
    uint32_t magnitude = 0;
    if (s[i] == '$') {
        if (++i == n) return false;  // a lone dollar sign
        for (; i < n; ++i) {
            const int digit = HexDigit(s[i]);
            if (digit < 0) return false;
            magnitude = (magnitude << 4) | static_cast<uint32_t>(digit);  // modulo 2^32
        }
    } else {
        // Decimal: the magnitude may reach 2^31 for a negative number, 2^31 - 1 otherwise.
        const uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
        uint64_t wide = 0;
        for (; i < n; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            wide = wide * 10 + static_cast<uint64_t>(s[i] - '0');
            if (wide > limit) return false;
        }
        magnitude = static_cast<uint32_t>(wide);
    }
    value = negative ? 0u - magnitude : magnitude;  // two's complement, modulo 2^32
    return true;
}

// The word that NextWord takes off the front of s: its start and its length.
void LocateWord(const std::string& s, size_t& start, size_t& length) {
    start = 0;
    length = 0;
    if (s.size() < 2) return;  // fewer than two characters: no word, nothing removed
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    length = i - start;
}

}  // namespace

int16_t ParseInt(const std::string& s) {
    uint32_t value = 0;
    if (!ParseInt32(s, value)) return 0;
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFFu));  // the low 16 bits, signed
}

std::string NextWord(std::string& line) {
    size_t start = 0, length = 0;
    LocateWord(line, start, length);
    std::string word = line.substr(start, length);
    line.erase(0, start + length);  // the blanks in front and the word; the blank after it stays
    return word;
}

std::string FirstWord(const std::string& s) {
    size_t start = 0, length = 0;
    LocateWord(s, start, length);
    return s.substr(start, length);
}
