// The tables from SDL key events to the PC keyboard's values (characters, and 0 + scan code) and to
// the names of the input events.
#include "frontends/sdl/keys.h"

#include <map>

#include "machine/cp437.h"

namespace {

struct ScanEntry {
    SDL_Scancode key;
    uint8_t scan;
};

// Keys that produce no text and come as an extended key (0, then the PC scan code).
constexpr ScanEntry ExtendedKeys[] = {
    {SDL_SCANCODE_HOME, 71},   {SDL_SCANCODE_UP, 72},       {SDL_SCANCODE_PAGEUP, 73},
    {SDL_SCANCODE_LEFT, 75},   {SDL_SCANCODE_RIGHT, 77},    {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_DOWN, 80},   {SDL_SCANCODE_PAGEDOWN, 81}, {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83}, {SDL_SCANCODE_F4, 62},       {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},     {SDL_SCANCODE_F8, 66},       {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    // The numeric keypad when it gives no digit (Num Lock off, or Shift with Num Lock on):
    // its navigation keys, as on the PC. Keypad 5 then gives nothing.
    {SDL_SCANCODE_KP_7, 71},   {SDL_SCANCODE_KP_8, 72},     {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_4, 75},   {SDL_SCANCODE_KP_6, 77},     {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},   {SDL_SCANCODE_KP_3, 81},     {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
};

struct CharEntry {
    SDL_Scancode key;
    uint8_t character;
};

// Keys that produce a control character (SDL gives no text for them), and the keypad's operators
// in case no text comes for them.
constexpr CharEntry CharacterKeys[] = {
    {SDL_SCANCODE_ESCAPE, 27},      {SDL_SCANCODE_RETURN, 13},   {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_BACKSPACE, 8},    {SDL_SCANCODE_TAB, 9},       {SDL_SCANCODE_KP_PLUS, '+'},
    {SDL_SCANCODE_KP_MINUS, '-'},   {SDL_SCANCODE_KP_MULTIPLY, '*'},
    {SDL_SCANCODE_KP_DIVIDE, '/'},
};

struct NameEntry {
    SDL_Scancode key;
    InputKey name;
};

constexpr NameEntry NamedKeys[] = {
    {SDL_SCANCODE_F1, InputKey::F1},   {SDL_SCANCODE_F2, InputKey::F2},   {SDL_SCANCODE_F3, InputKey::F3},
    {SDL_SCANCODE_F4, InputKey::F4},   {SDL_SCANCODE_F5, InputKey::F5},   {SDL_SCANCODE_F6, InputKey::F6},
    {SDL_SCANCODE_F7, InputKey::F7},   {SDL_SCANCODE_F8, InputKey::F8},   {SDL_SCANCODE_F9, InputKey::F9},
    {SDL_SCANCODE_F10, InputKey::F10}, {SDL_SCANCODE_F11, InputKey::F11}, {SDL_SCANCODE_F12, InputKey::F12},
    {SDL_SCANCODE_PRINTSCREEN, InputKey::PrintScreen}, {SDL_SCANCODE_RETURN, InputKey::Enter},
    {SDL_SCANCODE_KP_ENTER, InputKey::KeypadEnter},
};

// Decodes one UTF-8 sequence at text[i]; returns the code point (0xFFFFFFFF for a bad sequence).
uint32_t NextCodePoint(const unsigned char* text, size_t& i) {
    const unsigned char lead = text[i++];
    if (lead < 0x80) return lead;
    int more = 0;
    uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        code = lead & 0x07;
    } else {
        return 0xFFFFFFFF;
    }
    for (int k = 0; k < more; ++k) {
        if ((text[i] & 0xC0) != 0x80) return 0xFFFFFFFF;  // also stops at the terminating 0
        code = (code << 6) | (text[i++] & 0x3F);
    }
    return code;
}

// Code points of the upper half of code page 437, from the table the terminal output uses.
const std::map<uint32_t, uint8_t>& UpperHalf() {
    static const std::map<uint32_t, uint8_t> table = [] {
        std::map<uint32_t, uint8_t> made;
        for (int byte = 128; byte < 256; ++byte) {
            const auto* utf8 = reinterpret_cast<const unsigned char*>(Cp437ToUtf8(static_cast<uint8_t>(byte)));
            size_t i = 0;
            made.emplace(NextCodePoint(utf8, i), static_cast<uint8_t>(byte));
        }
        return made;
    }();
    return table;
}

}  // namespace

PcKeyPress TranslateKeyDown(const SDL_KeyboardEvent& event, bool textFollows) {
    const SDL_Scancode key = event.keysym.scancode;
    PcKeyPress press;
    if (textFollows) return press;  // the text event carries the character
    for (const ScanEntry& entry : ExtendedKeys) {
        if (entry.key == key) {
            press.kind = PcKeyPress::Key;
            press.value = entry.scan;
            press.extended = true;
            return press;
        }
    }
    for (const CharEntry& entry : CharacterKeys) {
        if (entry.key == key) {
            press.kind = PcKeyPress::Key;
            press.value = entry.character;
            return press;
        }
    }
    return press;
}

InputKey NamedKey(SDL_Scancode key) {
    for (const NameEntry& entry : NamedKeys)
        if (entry.key == key) return entry.name;
    return InputKey::None;
}

uint8_t ModifierBits(Uint16 mod) {
    return static_cast<uint8_t>(((mod & KMOD_SHIFT) ? ShiftHeld : 0) | ((mod & KMOD_CTRL) ? CtrlHeld : 0) |
                                ((mod & KMOD_ALT) ? AltHeld : 0));
}

std::string TranslateText(const char* utf8) {
    std::string bytes;
    const auto* text = reinterpret_cast<const unsigned char*>(utf8);
    size_t i = 0;
    while (text[i] != 0) {
        const uint32_t code = NextCodePoint(text, i);
        if (code >= 32 && code < 127) {
            bytes.push_back(static_cast<char>(code));
            continue;
        }
        const auto& upper = UpperHalf();
        const auto found = upper.find(code);
        if (found != upper.end()) bytes.push_back(static_cast<char>(found->second));
    }
    return bytes;
}
