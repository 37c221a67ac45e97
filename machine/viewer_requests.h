// Requests that reach the view loop beside its mouse and keyboard: a script's view line, and what
// the window does of its own (a dropped file, reload, first view, fit, the wheel).
#pragma once

#include <cstdint>
#include <string>

struct ViewerRequest {
    enum Kind : uint8_t {
        SetView,    // azimuth, elevation, distance and (when focalGiven) focal length as given
        FirstView,  // the view, centre, light and eye step of the start
        Fit,        // the scene read again, fitted to the first view as --fit does
        Reload,     // the current file read again (its first view)
        Open,       // `path` shown in place of the current scene
        Zoom,       // the mouse wheel turned by `notches` (positive: away from the user, nearer)
    } kind = SetView;
    float azimuth = 0, elevation = 0, distance = 0, focal = 0;
    int notches = 0;
    bool focalGiven = false;
    std::string path;
};

// The most requests that wait; a request past them is dropped (false).
constexpr int MaxWaitingRequests = 8;

bool PostViewerRequest(const ViewerRequest& request);
// True when a request waits, without taking it.
bool ViewerRequestWaiting();
// Takes the oldest request; false when none waits.
bool TakeViewerRequest(ViewerRequest& request);
// Forgets every waiting request.
void ResetViewerRequests();
