// The solid pass over the faces on two threads: the later half of the drawing order on the frame worker.
#pragma once

// Where the frame worker is there (and FaceCount is 2 or more), draws every face of FaceOrder with
// every pixel of its spans in its own colour byte into BackBuffer, as DrawFaces does with the solid
// filler, and returns true: this thread draws the first half of the order, the worker the second half
// into a frame of its own cleared to 0, whose painted bytes are then laid over BackBuffer (shading
// never gives a face byte 0; a half that holds one is drawn again here, in order). Returns false,
// drawing nothing, where there is no worker.
bool DrawSolidFacesSharing();
