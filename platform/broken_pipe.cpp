// SIGPIPE ignored: a write to a pipe nobody reads any more fails with EPIPE, which the caller handles.
#include "platform/broken_pipe.h"

#include <csignal>

void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }
