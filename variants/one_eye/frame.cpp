// The one-view frame: the view that the loop has just projected, every face in its shade (the later
// half of the drawing order on the frame worker where there is one).
#include "display/draw_faces.h"
#include "display/shared_solid_faces.h"
#include "display/surface.h"
#include "variants/one_eye/solid_fill.h"
#include "variants/variant.h"

void RenderFrame(uint8_t background) {
    ClearBuffer(background);
    if (!DrawSolidFacesSharing()) DrawFaces(FillTriangle, [](uint8_t shade) { return shade; });
    ShowBuffer();
}
