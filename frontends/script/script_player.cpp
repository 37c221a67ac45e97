// The headless script player: mouse and keyboard come from a script, pictures go to PNG files.
#include "frontends/script/script_player.h"

#include <memory>

#include "machine/console.h"
#include "machine/input_events.h"
#include "machine/keyboard.h"
#include "machine/picture_scale.h"
#include "machine/program_exit.h"
#include "frontends/script/script_reader.h"
#include "system/termination_signals.h"

namespace {

class ScriptPlayer : public Backend {
public:
    explicit ScriptPlayer(std::unique_ptr<ScriptSource> script) : script_(std::move(script)) { Fetch(); }

    bool Open() override { return true; }
    void Close() override {}
    void FrameChanged(bool) override {}
    void PresentFrame() override {}
    bool SkipsWaits() const override { return true; }

    // A poll's input: the rest of the current key line, else the lines up to the next input; a
    // used-up script types Escape.
    void TakeInput() override {
        FeedKeys();
        // A key posted just now acts before the lines after it run.
        if (!KeysTaken() || InputEventWaiting()) return;
        RunUntilInput(false);
        if (!haveNext_ && KeysTaken()) PushKey(27, false);
    }

    void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) override {
        buttons = buttons_;
        column = x_;
        row = y_;
    }

    void RefillKeyboard() override { FeedKeys(); }

    // A read of the keyboard with nothing waiting takes the next key of the script, running the
    // lines before it; a used-up script reads as Escape.
    bool WaitForInput() override {
        FeedKeys();
        if (KeysTaken() && !InputEventWaiting()) RunUntilInput(true);
        if (KeyBufferUsed() == 0) PushKey(27, false);
        return true;
    }

private:
    // The next command, fetched one ahead so that the end of the script is known after each line.
    void Fetch() { haveNext_ = script_->Next(next_); }

    // The keys of the current key line that have not fit into the buffer yet go in as room appears.
    // A key the program claims goes in as an input event, in its turn: once the keys before it have
    // been read, and before the keys after it.
    void FeedKeys() {
        while (keysFed_ < current_.keys.size() && !InputEventWaiting()) {
            const ScriptKey& key = current_.keys[keysFed_];
            if (KeyClaimed(key.named, 0)) {
                if (KeyBufferUsed() > 0) return;
                InputEvent pressed;
                pressed.kind = InputEvent::KeyDown;
                pressed.key = key.named;
                PostInputEvent(pressed);
            } else if (!PushKey(key.value, key.extended)) {
                return;
            }
            ++keysFed_;
        }
    }

    // Every key of the current line has been fed and read.
    bool KeysTaken() const { return keysFed_ == current_.keys.size() && KeyBufferUsed() == 0; }

    void Post(InputEvent::Kind kind) {
        InputEvent event;
        event.kind = kind;
        if (kind == InputEvent::ScriptOpen) event.path = current_.path;
        PostInputEvent(event);
    }

    // Runs lines until a mouse line (unless keysOnly) or a key line has run, or the script ends.
    // A close request (a termination signal) ends the script between two lines.
    void RunUntilInput(bool keysOnly) {
        while (haveNext_ && !CloseRequested()) {
            std::swap(current_, next_);
            keysFed_ = 0;
            Fetch();
            // Only a key line's keys are fed; other lines may carry those of an earlier one.
            if (current_.kind != ScriptCommand::Key) current_.keys.clear();
            switch (current_.kind) {
                case ScriptCommand::Mouse:
                    x_ = current_.x;
                    y_ = current_.y;
                    buttons_ = current_.buttons;
                    if (!keysOnly) return;
                    break;
                case ScriptCommand::Release:
                    buttons_ = 0;
                    if (!keysOnly) return;
                    break;
                case ScriptCommand::View: {
                    InputEvent view;
                    view.kind = InputEvent::ScriptView;
                    view.azimuth = current_.azimuth;
                    view.elevation = current_.elevation;
                    view.distance = current_.distance;
                    view.focal = current_.focal;
                    view.focalGiven = current_.focalGiven;
                    PostInputEvent(view);
                    if (!keysOnly) return;
                    break;
                }
                case ScriptCommand::Open:
                case ScriptCommand::Reload:
                case ScriptCommand::Reset:
                case ScriptCommand::Fit:
                    Post(current_.kind == ScriptCommand::Open     ? InputEvent::ScriptOpen
                         : current_.kind == ScriptCommand::Reload ? InputEvent::ScriptReload
                         : current_.kind == ScriptCommand::Reset  ? InputEvent::ScriptReset
                                                                  : InputEvent::ScriptFit);
                    if (!keysOnly) return;
                    break;
                case ScriptCommand::Key:
                    FeedKeys();
                    return;
                case ScriptCommand::Save: {
                    std::string reason;
                    if (!SaveScaledPicture(current_.path, reason)) {
                        ConsoleWriteError("Cannot save the picture as " + current_.path + ": " + reason);
                        ExitProgram(1);
                    }
                    break;
                }
            }
        }
    }

    std::unique_ptr<ScriptSource> script_;
    ScriptCommand current_, next_;
    bool haveNext_ = false;
    size_t keysFed_ = 0;
    uint16_t x_ = 0, y_ = 0, buttons_ = 0;
};

}  // namespace

Backend* CreateScriptPlayerFromText(const std::string& text, std::string& message) {
    std::unique_ptr<ScriptSource> script = ScriptFromText(text, message);
    return script ? new ScriptPlayer(std::move(script)) : nullptr;
}

Backend* CreateScriptPlayer(const std::string& path, std::string& message) {
    std::unique_ptr<ScriptSource> script = OpenScript(path, message);
    return script ? new ScriptPlayer(std::move(script)) : nullptr;
}
