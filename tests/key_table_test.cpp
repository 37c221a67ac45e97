// The window's keys: every key the help (--help and the window's help page) names acts, every key
// that acts is named, the frontends claim exactly those, and a held key's repeats do nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/viewer.h"
#include "mesh/store.h"
#include "machine/backend_registry.h"
#include "machine/console.h"
#include "machine/input_events.h"
#include "machine/keyboard.h"
#include "variants/variant.h"

namespace {

// A display without a window that counts what the viewer asks of the window.
class WindowActions : public Backend {
public:
    bool Open() override { return true; }
    void Close() override {}
    void FrameChanged(bool) override {}
    void TakeInput() override {}
    void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) override { buttons = column = row = 0; }
    void RefillKeyboard() override {}
    void PresentFrame() override {}
    bool SkipsWaits() const override { return true; }
    void ShowHelpPage() override { asked += "help page;"; }
    void ToggleFullScreen() override { asked += "full screen;"; }
    void SaveNumberedPicture(bool asShown) override { asked += asShown ? "picture as shown;" : "frame;"; }
    std::string asked;
};

// The keys as the help spells them.
struct Spelling {
    const char* name;
    std::vector<std::pair<InputKey, uint8_t>> chords;  // the keys it names, with the modifiers it names
};
const std::vector<Spelling> Spellings = {
    {"F1", {{InputKey::F1, 0}}},   {"F2", {{InputKey::F2, 0}}},   {"F3", {{InputKey::F3, 0}}},
    {"F4", {{InputKey::F4, 0}}},   {"F5", {{InputKey::F5, 0}}},   {"F6", {{InputKey::F6, 0}}},
    {"F7", {{InputKey::F7, 0}}},   {"F8", {{InputKey::F8, 0}}},   {"F9", {{InputKey::F9, 0}}},
    {"F10", {{InputKey::F10, 0}}}, {"F11", {{InputKey::F11, 0}}}, {"F12", {{InputKey::F12, 0}}},
    {"Print Screen", {{InputKey::PrintScreen, 0}}},
    {"Alt+Enter", {{InputKey::Enter, AltHeld}, {InputKey::KeypadEnter, AltHeld}}},
};

// The spellings that stand in the text as words of their own.
std::set<std::string> NamedIn(const std::string& text) {
    std::set<std::string> named;
    for (const Spelling& s : Spellings) {
        const std::string name = s.name;
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            const bool startsWord = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
            const size_t end = at + name.size();
            const bool endsWord = end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end]));
            if (startsWord && endsWord) named.insert(name);
        }
    }
    return named;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = new WindowActions;
        SelectBackend(backend_);
        ResetKeyboard();
        ForgetSceneInput();
        ConsoleSetNoWait(true);
        EngineDefaults();
        VariantDefaults();
        UseBoxScene = 1;
        testing::internal::CaptureStdout();
        StartViewer();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        ShutDownViewer();
        ForgetSceneInput();
    }

    // Sends the event through the viewer's handling, as a poll of the view loop does, and says what
    // happened: what the window was asked for, whether the view changed or a scene was built, and
    // what was said; empty when nothing happened.
    std::string Effect(const InputEvent& event) {
        ViewAzimuth = 123;
        backend_->asked.clear();
        EXPECT_TRUE(PostInputEvent(event));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        TakeViewerInput();
        const bool built = ApplySceneInput();
        const std::string said = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        if (!built && backend_->asked.empty() && ViewAzimuth == 123 && said.empty()) return "";
        return backend_->asked + (built ? "built;" : "") + (ViewAzimuth != 123 ? "view;" : "") + said;
    }
    bool Acts(const InputEvent& event) { return !Effect(event).empty(); }
    std::string KeyEffect(InputKey key, uint8_t modifiers, bool repeat = false) {
        InputEvent event;
        event.kind = InputEvent::KeyDown;
        event.key = key;
        event.modifiers = modifiers;
        event.repeat = repeat;
        return Effect(event);
    }
    bool KeyActs(InputKey key, uint8_t modifiers, bool repeat = false) {
        return !KeyEffect(key, modifiers, repeat).empty();
    }

    WindowActions* backend_ = nullptr;
};

TEST_F(WindowKeys, TheHelpNamesEveryKeyThatActsAndNoOther) {
    const std::string usage = UsageText("velaro-stereo");
    const std::string controls = usage.substr(usage.find("\nControls:\n"));
    std::string page;
    for (const std::string& line : WindowHelpLines()) page += line + "\n";
    const std::set<std::string> inUsage = NamedIn(controls), onPage = NamedIn(page);
    EXPECT_FALSE(inUsage.empty());

    // Every key, with every set of modifiers.
    std::set<std::pair<int, int>> acting;
    for (int key = 1; key < 256; ++key)
        for (uint8_t modifiers = 0; modifiers <= (ShiftHeld | CtrlHeld | AltHeld); ++modifiers)
            if (KeyActs(static_cast<InputKey>(key), modifiers)) acting.insert({key, modifiers});

    for (const Spelling& s : Spellings) {
        const bool named = inUsage.count(s.name) > 0;
        for (const auto& [key, modifiers] : s.chords) {
            // A key the help names acts with the modifiers it names (and others held too); one it
            // does not name never acts.
            const bool acts = acting.count({static_cast<int>(key), modifiers}) > 0;
            EXPECT_EQ(acts, named) << s.name;
        }
    }
    for (const auto& [key, modifiers] : acting) {
        bool named = false;
        for (const Spelling& s : Spellings)
            for (const auto& chord : s.chords)
                named = named || (inUsage.count(s.name) > 0 && static_cast<int>(chord.first) == key &&
                                  (modifiers & chord.second) == chord.second);
        EXPECT_TRUE(named) << "key " << key << " with modifiers " << modifiers << " acts, and the help does not name it";
        // The frontends report exactly these keys to the viewer rather than to the PC keyboard.
        EXPECT_TRUE(KeyClaimed(static_cast<InputKey>(key), static_cast<uint8_t>(modifiers)));
        // Holding it down does nothing more.
        EXPECT_FALSE(KeyActs(static_cast<InputKey>(key), static_cast<uint8_t>(modifiers), true)) << key;
    }
    for (int key = 1; key < 256; ++key)
        for (uint8_t modifiers = 0; modifiers <= (ShiftHeld | CtrlHeld | AltHeld); ++modifiers)
            if (acting.count({key, modifiers}) == 0) {
                EXPECT_FALSE(KeyClaimed(static_cast<InputKey>(key), modifiers)) << key << " " << int(modifiers);
            }

    // The page is shorter: it may leave out a key whose effect a key it names has (Alt+Enter beside
    // F11), and names no key --help does not.
    std::map<std::string, std::string> effects;  // spelling -> what its first key does
    for (const Spelling& s : Spellings) effects[s.name] = KeyEffect(s.chords[0].first, s.chords[0].second);
    for (const std::string& name : onPage) EXPECT_EQ(inUsage.count(name), 1u) << name;
    for (const std::string& name : inUsage) {
        if (onPage.count(name) > 0) continue;
        bool alike = false;
        for (const std::string& shown : onPage) alike = alike || effects[shown] == effects[name];
        EXPECT_TRUE(alike) << name << " acts, and the help page names no key that does the same";
    }

    // A file dropped on the window: named in both, and it opens the file.
    EXPECT_NE(Lower(controls).find("drop a file"), std::string::npos);
    EXPECT_NE(Lower(page).find("drop a file"), std::string::npos);
    InputEvent dropped;
    dropped.kind = InputEvent::FileDropped;
    dropped.path = std::string(VELARO_SOURCE_DIR) + "/samples/torus.asc";
    EXPECT_TRUE(Acts(dropped));
    EXPECT_EQ(UseBoxScene, 0);
    EXPECT_EQ(MeshFileName, dropped.path);
}

// The wheel types the distance keys, a notch away from the user '+', one towards the user '-', in
// the order the notches came; turns the same way wait as one, however many come before a poll.
TEST_F(WindowKeys, TheWheelTypesTheDistanceKeys) {
    const int turns[] = {2, 1, -1, 3};
    for (int notches : turns) {
        InputEvent turned;
        turned.kind = InputEvent::WheelTurned;
        turned.notches = notches;
        EXPECT_TRUE(PostInputEvent(turned));
    }
    for (int i = 0; i < 2 * MaxWaitingInputEvents; ++i) {
        InputEvent turned;
        turned.kind = InputEvent::WheelTurned;
        turned.notches = -1;
        EXPECT_TRUE(PostInputEvent(turned));
    }
    TakeViewerInput();
    EXPECT_FALSE(SceneInputWaiting());
    std::string typed;
    while (KeyBufferUsed() > 0) typed += static_cast<char>(ReadKey());
    // The buffer holds sixteen keys: the rest of the notches are dropped, as typed keys would be.
    EXPECT_EQ(typed, "+++-+++---------");
}

}  // namespace
