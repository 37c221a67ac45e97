// The one-view frame: the view that the loop has just projected, every face in its shade.
#include "display/draw_faces.h"
#include "display/surface.h"
#include "variants/one_eye/solid_fill.h"
#include "variants/variant.h"

void RenderFrame(uint8_t background) {
    ClearBuffer(background);
    DrawFaces(FillTriangle, [](uint8_t shade) { return shade; });
    ShowBuffer();
}
