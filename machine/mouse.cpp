// The mouse service over the selected backend.
#include "machine/mouse.h"

#include "machine/backend_registry.h"

void ReadMouse(uint16_t& buttons, uint16_t& column, uint16_t& row) {
    buttons = 0;
    column = 0;
    row = 0;
    if (Backend* backend = ActiveBackend()) backend->ReadMouse(buttons, column, row);
}
