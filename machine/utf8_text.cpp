// Code page 437 and UTF-8 text on the terminal.
#include "machine/utf8_text.h"

#include <cstdint>
#include <cstring>

#include "machine/cp437.h"

void AppendCp437AsUtf8(std::string& out, const std::string& cp437) {
    const char* p = cp437.data();
    const char* end = p + cp437.size();
    while (p != end) {
        // Printable ASCII, the usual case, a run at a time.
        const char* run = p;
        while (run != end && static_cast<unsigned char>(*run) >= 32 && static_cast<unsigned char>(*run) < 127) ++run;
        out.append(p, static_cast<size_t>(run - p));
        if (run == end) break;
        out += Cp437ToUtf8(static_cast<unsigned char>(*run));
        p = run + 1;
    }
}

std::string Cp437AsUtf8(const std::string& cp437) {
    std::string out;
    out.reserve(cp437.size());
    AppendCp437AsUtf8(out, cp437);
    return out;
}

namespace {

// The length of the well-formed UTF-8 sequence at s[i] (shortest form, no surrogates, at most
// U+10FFFF), or 0; its code point in `code`.
size_t SequenceAt(std::string_view s, size_t i, uint32_t& code) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    size_t length;
    uint32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        code = code << 6 | (c & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string TerminalSafeUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        uint32_t code = 0;
        const size_t length = c >= 0x80 ? SequenceAt(text, i, code) : 0;
        if (length > 0 && code >= 0xA0) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        // A control character or a byte that is not part of UTF-8: its glyph. A C1 control (two
        // bytes of UTF-8) shows as the glyphs of both bytes.
        out += Cp437ToUtf8(c);
        ++i;
    }
    return out;
}

bool HasControlCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c == 127) return true;
        if (c < 0x80) {
            ++i;
            continue;
        }
        uint32_t code = 0;
        const size_t length = SequenceAt(text, i, code);
        if (length > 0) {
            if (code <= 0x9F) return true;  // C1 written as UTF-8
            i += length;
            continue;
        }
        // A byte outside UTF-8: a raw C1 byte (0x85, 0x9B) acts as a control on an 8-bit terminal.
        if (c <= 0x9F) return true;
        ++i;
    }
    return false;
}
