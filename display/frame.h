// Frame composition: one complete frame into BackBuffer, then onto the screen.
#pragma once

#include <cstdint>

// Mono: draws what ProjectMesh last projected. Stereo: projects both eye views of CurrentView itself.
void RenderFrame(uint8_t background);
