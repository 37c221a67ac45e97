// A virtual X server of its own for each window test, with a window manager when one is needed.
#pragma once

#include <string>

#include "tests/support/child_process.h"

// A virtual X server on a display number it picks itself (the first free one).
class VirtualDisplay {
public:
    // Starts Xvfb, which picks the first free display number itself; false when it does not start.
    bool Start(const std::string& dir);
    // Starts a window manager on the display (needed only for full screen); false when there is none.
    bool StartWindowManager(const std::string& dir);
    const std::string& Name() const { return name_; }
    ~VirtualDisplay();

private:
    ChildProcess server_, manager_;
    std::string name_;
};
