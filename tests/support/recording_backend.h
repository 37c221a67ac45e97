// The view loop under test: a script player that records the frames the loop shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/backend.h"

// A script player that also records what the view loop did: frames shown, and the visible frame as it
// stood with the cross on it (at the last PresentFrame) and at the last poll.
class RecordingBackend : public Backend {
public:
    explicit RecordingBackend(const std::string& script);
    ~RecordingBackend() override;
    bool Open() override;
    void Close() override;
    void FrameChanged(bool whole) override;
    void TakeInput() override;
    void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) override;
    void RefillKeyboard() override;
    bool WaitForInput() override;
    void PresentFrame() override;
    bool SkipsWaits() const override;

    int frames = 0;                      // complete frames shown
    int polls = 0;                       // mouse polls
    std::vector<uint8_t> withCross;      // the visible frame at the last PresentFrame
    std::vector<uint8_t> atPoll;         // the visible frame at the start of the last poll
    std::vector<std::vector<uint8_t>> shownFrames;  // every complete frame, in order

private:
    Backend* inner_;
};

// Runs the start-up on the box scene (or MeshFileName when useBox is false) with the script, then the
// view loop, and leaves the state as the loop left it; the display stays open until FinishViewerForTest.
RecordingBackend* RunLoopForTest(const std::string& script, bool useBox = true);
void FinishViewerForTest();
