// The backend in use, owned here.
#include "machine/backend_registry.h"

namespace {
Backend* activeBackend = nullptr;
}  // namespace

Backend* ActiveBackend() { return activeBackend; }

void SelectBackend(Backend* backend) {
    // The registry owns the backend in use; a new choice replaces (and releases) the old one.
    if (backend == activeBackend) return;
    delete activeBackend;
    activeBackend = backend;
}
