// The backend in use: chosen once at start-up, reached by the platform's services.
#pragma once

#include "machine/backend.h"

// The backend in use; nullptr until start-up selects one.
Backend* ActiveBackend();
// Makes backend the one in use and takes ownership of it; the previous one is deleted.
void SelectBackend(Backend* backend);
