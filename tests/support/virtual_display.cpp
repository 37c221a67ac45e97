// A virtual X server of its own for each window test.
#include "tests/support/virtual_display.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "tests/support/x_connection.h"

bool VirtualDisplay::Start(const std::string& dir) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    ChildOptions xvfb = InFolder(dir, "xvfb");
    // Xvfb picks a free display number itself and writes it to this descriptor once it is ready,
    // so tests running side by side do not collide.
    xvfb.keepFd = fds[1];
    const bool started = server_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                        "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                                       xvfb);
    // With the parent's write end closed, a server that dies early gives end of file instead of a
    // full wait.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (started && poll(&p, 1, Patience) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) return false;
    name_ = ":" + number;
    return true;
}

bool VirtualDisplay::StartWindowManager(const std::string& dir) {
    if (!OnPath("openbox")) return false;
    // This needs the display name that Start has set.
    if (!manager_.Start({"openbox", "--sm-disable"}, InFolder(dir, "openbox", name_))) return false;
    XConnection x(name_);
    return WaitFor([&] { return x.WindowManagerRunning(); }, Patience);
}

VirtualDisplay::~VirtualDisplay() {
    // The window manager is a client of the server, so it goes first. SIGTERM lets the server
    // remove its lock and socket; after five seconds it is killed.
    manager_.Kill();
    server_.Signal(SIGTERM);
    if (server_.Wait(5000) < 0) server_.Kill();
}
