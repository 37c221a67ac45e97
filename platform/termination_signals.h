// Ctrl+C and termination requests while the graphics mode is on (used by video.cpp).
#pragma once

// From now on SIGINT and SIGTERM ask the window to close (RequestClose), which ends the view loop
// like Escape, with the display closed properly.
void CatchTerminationSignals();
// SIGINT and SIGTERM do what they did before CatchTerminationSignals.
void ReleaseTerminationSignals();
