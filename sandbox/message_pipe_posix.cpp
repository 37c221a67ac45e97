// The importer's messages written to a pipe.
#include "sandbox/message_pipe.h"

#include <unistd.h>

#include <cerrno>

// Builds the whole frame before the first write, so a refused message puts no bytes in the pipe.
bool SendMessage(int fd, ImportMessage kind, const std::string& bytes) {
    const std::string frame = FrameMessage(kind, bytes);
    if (frame.empty()) return false;
    const char* data = frame.data();
    size_t n = frame.size();
    while (n > 0) {
        const ssize_t done = ::write(fd, data, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        // A write may take only part: with 4 of 10 bytes taken, the next pass sends the other 6.
        data += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}
