// Shared set-up for the tests: engine state reset, a silent headless display, temporary files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

// Allocates the tables once, then sets the engine defaults and empties the store.
void ResetEngineForTest();

// Selects a headless backend with no script and opens the display (once); clears the keyboard.
void OpenHeadlessDisplayForTest();

// A fresh empty directory for this test; removed at the end of the test program.
std::string TempDirForTest();

// Writes bytes to a file; returns the path.
std::string WriteFileForTest(const std::string& path, const std::string& bytes);

// Result of running a program to its end.
struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs a program with arguments, standard input from the given bytes, in directory cwd ("" = current).
RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args, const std::string& input,
                     const std::string& cwd = "");

// An indexed PNG read back: pixel indices and the palette (8-bit levels, 3 per entry).
struct IndexedPng {
    int width = 0, height = 0, colourType = -1, bitDepth = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;
};
bool ReadIndexedPng(const std::string& path, IndexedPng& png);

// A script player that also records what the view loop did: frames shown, and the visible frame as it
// stood with the cross on it (at the last CrossShown) and at the last poll.
class RecordingBackend : public Backend {
public:
    explicit RecordingBackend(const std::string& script);
    ~RecordingBackend() override;
    bool Open() override;
    void Close() override;
    void FrameChanged(bool whole) override;
    void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) override;
    void PumpInput() override;
    void CrossShown() override;
    bool SkipsWaits() const override;

    int frames = 0;                      // complete frames shown
    int polls = 0;                       // mouse polls
    std::vector<uint8_t> withCross;      // the visible frame at the last CrossShown
    std::vector<uint8_t> atPoll;         // the visible frame at the start of the last poll
    std::vector<std::vector<uint8_t>> shownFrames;  // every complete frame, in order

private:
    Backend* inner_;
};

// Runs the start-up on the box scene (or MeshFileName when useBox is false) with the script, then the
// view loop, and leaves the state as the loop left it; the display stays open until FinishViewerForTest.
RecordingBackend* RunLoopForTest(const std::string& script, bool useBox = true);
void FinishViewerForTest();
