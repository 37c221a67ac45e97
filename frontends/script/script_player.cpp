// The headless script player: mouse and keyboard come from a script, pictures go to PNG files.
#include "frontends/script/script_player.h"

#include <memory>

#include "machine/console.h"
#include "machine/keyboard.h"
#include "machine/picture_scale.h"
#include "machine/program_exit.h"
#include "frontends/script/script_reader.h"
#include "system/termination_signals.h"
#include "machine/viewer_requests.h"

namespace {

class ScriptPlayer : public Backend {
public:
    explicit ScriptPlayer(std::unique_ptr<ScriptSource> script) : script_(std::move(script)) { Fetch(); }

    bool Open() override { return true; }
    void Close() override {}
    void FrameChanged(bool) override {}
    void PumpInput() override { FeedKeys(); }
    void CrossShown() override {}
    bool SkipsWaits() const override { return true; }

    void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) override {
        FeedKeys();
        if (KeyBufferUsed() == 0) {
            RunUntilInput(false);
            if (!haveNext_ && KeyBufferUsed() == 0) PushKey(27, false);
        }
        buttons = buttons_;
        column = x_;
        row = y_;
    }

    // A read of the keyboard with nothing waiting takes the next key of the script, running the
    // lines before it; a used-up script reads as Escape.
    bool WaitForInput() override {
        FeedKeys();
        if (KeyBufferUsed() == 0) RunUntilInput(true);
        if (KeyBufferUsed() == 0) PushKey(27, false);
        return true;
    }

private:
    // The next command, fetched one ahead so that the end of the script is known after each line.
    void Fetch() { haveNext_ = script_->Next(next_); }

    // The keys of the current key line that have not fit into the buffer yet go in as room appears.
    void FeedKeys() {
        while (keysFed_ < current_.keys.size() && PushKey(current_.keys[keysFed_].value, current_.keys[keysFed_].extended))
            ++keysFed_;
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
                    ViewerRequest request;
                    request.kind = ViewerRequest::SetView;
                    request.azimuth = current_.azimuth;
                    request.elevation = current_.elevation;
                    request.distance = current_.distance;
                    request.focal = current_.focal;
                    request.focalGiven = current_.focalGiven;
                    PostViewerRequest(request);
                    if (!keysOnly) return;
                    break;
                }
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
