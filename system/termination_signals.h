// How the viewer is asked to end from outside: the close request (window closed, Ctrl+C, termination
// requests, hang-ups) and writes to a closed pipe.
#pragma once

// The viewer was asked to close: from now on a key is always waiting and it reads as Escape, and the
// readers stop reading. Safe to call from a signal handler.
void RequestClose();
bool CloseRequested();
// A descriptor that RequestClose writes a byte to (the write end of a pipe that does not block), so
// that a wait on other descriptors can wait on the close request too; -1 for none.
void SetCloseRequestWake(int fd);
// Forgets a close request (with the keyboard's buffer, ResetKeyboard).
void ForgetCloseRequest();

// From now on SIGINT, SIGTERM and SIGHUP ask the window to close (RequestClose), which ends the view loop
// like Escape, with the display closed properly (used by video.cpp while the graphics mode is on).
void CatchTerminationSignals();
// SIGINT, SIGTERM and SIGHUP do what they did before CatchTerminationSignals.
void ReleaseTerminationSignals();

// SIGPIPE is ignored from now on (and in the programs this one starts, unless they set it again): a
// write to a pipe nobody reads any more fails with EPIPE, which the caller handles, instead of ending
// the program.
void IgnoreBrokenPipe();
