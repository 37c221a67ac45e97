// The translation of SDL key events into the PC keyboard's values and the names of the input events.
#include <gtest/gtest.h>

#include "frontends/sdl/keys.h"

namespace {

// Feeds hand-made SDL key events and UTF-8 text to the translation functions, so no window or
// keyboard is needed. Each row of KeyCases becomes a test of its own: Press builds the event,
// TranslateKeyDown turns it into a kind of action, and for a plain key also a value. A typed
// character can arrive both as a key press and as a text event, so the rows check that the press
// gives nothing when text follows. The KeyText tests cover the other half, the text event's
// characters.
SDL_KeyboardEvent Press(SDL_Scancode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
    // Zeroes the rest, including keysym.sym, so the translation has only the scan code, the
    // modifiers and the repeat flag to go by.
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.state = SDL_PRESSED;
    event.repeat = repeat ? 1 : 0;
    event.keysym.scancode = key;
    event.keysym.mod = mod;
    return event;
}

// One press and what must come of it. For kinds other than Key the last two fields are fillers, 0
// and false, and are not compared.
struct KeyCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits, as GoogleTest demands.
    const char* name;
    SDL_Scancode key;
    Uint16 mod;
    // Whether SDL will also report text for this press. The same keypad 7 gives None when it is
    // true and 71, the value of Home, when it is false.
    bool textFollows;
    bool repeat;
    PcKeyPress::Kind kind;
    // A scan code when extended is true, such as 71 for Home; otherwise a character code, such as
    // 27 for Escape.
    int value;
    bool extended;
};

constexpr PcKeyPress::Kind None = PcKeyPress::None, Key = PcKeyPress::Key;

const KeyCase KeyCases[] = {
    // The keys the view loop acts on, and the other extended keys, as 0 + scan code.
    {"Home", SDL_SCANCODE_HOME, 0, false, false, Key, 71, true},
    {"Up", SDL_SCANCODE_UP, 0, false, false, Key, 72, true},
    {"PageUp", SDL_SCANCODE_PAGEUP, 0, false, false, Key, 73, true},
    {"Left", SDL_SCANCODE_LEFT, 0, false, false, Key, 75, true},
    {"Right", SDL_SCANCODE_RIGHT, 0, false, false, Key, 77, true},
    {"End", SDL_SCANCODE_END, 0, false, false, Key, 79, true},
    {"Down", SDL_SCANCODE_DOWN, 0, false, false, Key, 80, true},
    {"PageDown", SDL_SCANCODE_PAGEDOWN, 0, false, false, Key, 81, true},
    {"Insert", SDL_SCANCODE_INSERT, 0, false, false, Key, 82, true},
    {"Delete", SDL_SCANCODE_DELETE, 0, false, false, Key, 83, true},
    {"F4", SDL_SCANCODE_F4, 0, false, false, Key, 62, true},
    {"F6", SDL_SCANCODE_F6, 0, false, false, Key, 64, true},
    {"F10", SDL_SCANCODE_F10, 0, false, false, Key, 68, true},
    {"ShiftedArrow", SDL_SCANCODE_DOWN, KMOD_LSHIFT, false, false, Key, 80, true},
    // Held keys repeat as the desktop repeats them.
    {"RepeatedLeft", SDL_SCANCODE_LEFT, 0, false, true, Key, 75, true},
    // Control characters come from the press (SDL reports no text for them).
    {"Escape", SDL_SCANCODE_ESCAPE, 0, false, false, Key, 27, false},
    {"Enter", SDL_SCANCODE_RETURN, 0, false, false, Key, 13, false},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, 0, false, false, Key, 13, false},
    {"Backspace", SDL_SCANCODE_BACKSPACE, 0, false, false, Key, 8, false},
    {"Tab", SDL_SCANCODE_TAB, 0, false, false, Key, 9, false},
    // A key with text: the text event carries the character, the press adds nothing.
    {"LetterWithText", SDL_SCANCODE_A, 0, true, false, None, 0, false},
    {"KeypadDigitWithText", SDL_SCANCODE_KP_7, KMOD_NUM, true, false, None, 0, false},
    {"KeypadPlusWithText", SDL_SCANCODE_KP_PLUS, 0, true, false, None, 0, false},
    // No text (Ctrl+letter): nothing, rather than a wrong character.
    {"LetterWithoutText", SDL_SCANCODE_A, KMOD_LCTRL, false, false, None, 0, false},
    // The keypad without digits (Num Lock off, or Shift over Num Lock) navigates, as on the PC.
    {"Keypad7", SDL_SCANCODE_KP_7, 0, false, false, Key, 71, true},
    {"Keypad8", SDL_SCANCODE_KP_8, 0, false, false, Key, 72, true},
    {"Keypad9", SDL_SCANCODE_KP_9, 0, false, false, Key, 73, true},
    {"Keypad4", SDL_SCANCODE_KP_4, 0, false, false, Key, 75, true},
    {"Keypad5", SDL_SCANCODE_KP_5, 0, false, false, None, 0, false},
    {"Keypad6", SDL_SCANCODE_KP_6, 0, false, false, Key, 77, true},
    {"Keypad1", SDL_SCANCODE_KP_1, 0, false, false, Key, 79, true},
    {"Keypad2", SDL_SCANCODE_KP_2, 0, false, false, Key, 80, true},
    {"Keypad3", SDL_SCANCODE_KP_3, 0, false, false, Key, 81, true},
    {"Keypad0", SDL_SCANCODE_KP_0, 0, false, false, Key, 82, true},
    {"KeypadPoint", SDL_SCANCODE_KP_PERIOD, 0, false, false, Key, 83, true},
    {"Keypad7ShiftOverNumLock", SDL_SCANCODE_KP_7, KMOD_NUM | KMOD_LSHIFT, false, false, Key, 71, true},
    // The keypad's operators are characters whatever Num Lock says.
    {"KeypadPlusNoText", SDL_SCANCODE_KP_PLUS, 0, false, false, Key, '+', false},
    {"KeypadMinusNoText", SDL_SCANCODE_KP_MINUS, 0, false, false, Key, '-', false},
    {"KeypadTimesNoText", SDL_SCANCODE_KP_MULTIPLY, 0, false, false, Key, '*', false},
    {"KeypadDivideNoText", SDL_SCANCODE_KP_DIVIDE, 0, false, false, Key, '/', false},
    // Keys the PC keyboard has no value for here (the program may claim them as input events).
    {"F1", SDL_SCANCODE_F1, 0, false, false, None, 0, false},
    {"F5", SDL_SCANCODE_F5, 0, false, false, None, 0, false},
    {"F12", SDL_SCANCODE_F12, 0, false, false, None, 0, false},
    {"PrintScreen", SDL_SCANCODE_PRINTSCREEN, 0, false, false, None, 0, false},
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, TranslatesThePress) {
    const KeyCase& c = GetParam();
    const PcKeyPress press = TranslateKeyDown(Press(c.key, c.mod, c.repeat), c.textFollows);
    EXPECT_EQ(press.kind, c.kind);
    // Other kinds carry no key, so the test promises nothing about their value and extended.
    if (c.kind == PcKeyPress::Key) {
        EXPECT_EQ(press.value, c.value);
        EXPECT_EQ(press.extended, c.extended);
    }
}

// Without this the tests would be numbered; with it a failure reads
// Keys/KeyTable.TranslatesThePress/Home.
std::string CaseName(const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; }

// Takes in the whole array, so a new row is tested without any further change.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(KeyCases), CaseName);

// The names and modifiers the input events report a key with: the function keys, Print Screen and
// both Enter keys by name, every other key as none; each side's Shift, Ctrl and Alt alike, other
// modifiers (Num Lock, Caps Lock) not at all.
TEST(KeyNames, NameTheKeyAndItsModifiers) {
    const struct {
        SDL_Scancode key;
        InputKey name;
    } names[] = {
        {SDL_SCANCODE_F1, InputKey::F1},     {SDL_SCANCODE_F2, InputKey::F2},
        {SDL_SCANCODE_F3, InputKey::F3},     {SDL_SCANCODE_F5, InputKey::F5},
        {SDL_SCANCODE_F10, InputKey::F10},   {SDL_SCANCODE_F11, InputKey::F11},
        {SDL_SCANCODE_F12, InputKey::F12},   {SDL_SCANCODE_PRINTSCREEN, InputKey::PrintScreen},
        {SDL_SCANCODE_RETURN, InputKey::Enter}, {SDL_SCANCODE_KP_ENTER, InputKey::KeypadEnter},
        {SDL_SCANCODE_A, InputKey::None},    {SDL_SCANCODE_ESCAPE, InputKey::None},
        {SDL_SCANCODE_LEFT, InputKey::None}, {SDL_SCANCODE_F13, InputKey::None},
    };
    for (const auto& n : names) EXPECT_EQ(NamedKey(n.key), n.name) << SDL_GetScancodeName(n.key);
    const struct {
        Uint16 mod;
        uint8_t bits;
    } modifiers[] = {
        {KMOD_NONE, 0},          {KMOD_LALT, AltHeld},   {KMOD_RALT, AltHeld},
        {KMOD_LSHIFT, ShiftHeld}, {KMOD_RCTRL, CtrlHeld}, {KMOD_NUM | KMOD_CAPS, 0},
        {KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT | KMOD_NUM, ShiftHeld | CtrlHeld | AltHeld},
    };
    for (const auto& m : modifiers) EXPECT_EQ(ModifierBits(m.mod), m.bits) << m.mod;
}

// The digits and operators here also exist on the keypad, whose characters arrive as text when SDL
// reports some.
TEST(KeyText, AsciiCharactersAreThemselves) {
    EXPECT_EQ(TranslateText("+-*/,.19aZ ~"), "+-*/,.19aZ ~");
}

TEST(KeyText, CharactersOfCodePage437BecomeItsBytes) {
    // Characters that the code page lacks are dropped without a substitute, so "a€b" gives "ab". A
    // broken sequence loses only its bad byte: 0xC3 without a continuation byte goes, and the
    // letter behind it stays. Literals such as "\xFF" "a" are split because a hexadecimal escape
    // would otherwise take the a as another digit.
    struct TextCase {
        // A u8 literal fits a const char* only up to C++17; from C++20 on its characters are
        // char8_t.
        const char* utf8;
        std::string bytes;
    } cases[] = {
        {u8"é", "\x82"},  {u8"ñ", "\xA4"},  {u8"Ä", "\x8E"},     {u8"ß", "\xE1"},  {u8"£", "\x9C"},
        {u8"½", "\xAB"},  {u8"°", "\xF8"},  {u8"π", "\xE3"},     {u8"a€b", "ab"},  {u8"日本", ""},
        {u8"😀x", "x"},   {"\xFF" "a", "a"}, {"\xC3" "a", "a"}, {u8"aé€b", "a\x82" "b"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(TranslateText(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
