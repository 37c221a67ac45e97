// The view loop under test, recorded (linked with the main program and one variant).
#include "tests/support/recording_backend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/viewer.h"
#include "mesh/store.h"
#include "machine/backend_registry.h"
#include "machine/console.h"
#include "machine/keyboard.h"
#include "frontends/script/script_player.h"
#include "machine/video.h"
#include "variants/variant.h"

RecordingBackend::RecordingBackend(const std::string& script) {
    std::string message;
    inner_ = CreateScriptPlayerFromText(script, message);
    if (inner_ == nullptr) {
        std::fprintf(stderr, "bad test script: %s\n", message.c_str());
        std::abort();
    }
}
RecordingBackend::~RecordingBackend() { delete inner_; }
bool RecordingBackend::Open() { return inner_->Open(); }
void RecordingBackend::Close() { inner_->Close(); }
void RecordingBackend::FrameChanged(bool whole) {
    if (!whole) return;
    ++frames;
    shownFrames.emplace_back(VisibleFrame(), VisibleFrame() + ScreenBytes);
}
void RecordingBackend::TakeInput() {
    ++polls;
    atPoll.assign(VisibleFrame(), VisibleFrame() + ScreenBytes);
    inner_->TakeInput();
}
void RecordingBackend::ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) {
    inner_->ReadMouse(buttons, column, row);
}
void RecordingBackend::RefillKeyboard() { inner_->RefillKeyboard(); }
bool RecordingBackend::WaitForInput() { return inner_->WaitForInput(); }
void RecordingBackend::PresentFrame() { withCross.assign(VisibleFrame(), VisibleFrame() + ScreenBytes); }
bool RecordingBackend::SkipsWaits() const { return true; }

RecordingBackend* RunLoopForTest(const std::string& script, bool useBox) {
    auto* backend = new RecordingBackend(script);
    SelectBackend(backend);
    ResetKeyboard();
    ConsoleSetNoWait(true);
    EngineDefaults();
    // The order decides who wins: the variant's defaults replace the engine's, and the scene
    // choice comes after both so that neither overrides it.
    VariantDefaults();
    UseBoxScene = useBox ? 1 : 0;
    // Standard output is captured over start-up and loop, then thrown away, which keeps it out of
    // the test's own output.
    testing::internal::CaptureStdout();
    StartViewer();
    backend->frames = 0;  // the mode set is not a frame of the loop
    // Cleared together with the counter, so frames stays equal to shownFrames.size(). The poll
    // count and the two single snapshots are not reset here.
    backend->shownFrames.clear();
    RunViewLoop();
    testing::internal::GetCapturedStdout();
    return backend;
}

void FinishViewerForTest() { ShutDownViewer(); }
