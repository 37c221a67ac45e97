// Ctrl+C, termination requests and hang-ups while the graphics mode is on (used by video.cpp).
#pragma once

// From now on SIGINT, SIGTERM and SIGHUP ask the window to close (RequestClose), which ends the view loop
// like Escape, with the display closed properly.
void CatchTerminationSignals();
// SIGINT, SIGTERM and SIGHUP do what they did before CatchTerminationSignals.
void ReleaseTerminationSignals();
