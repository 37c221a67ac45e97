// The depth sort: the face order from the farthest face to the nearest.
#pragma once

// The sort keys of the last projection, one per face (entry f at index f - 1).
extern float FaceDepth[];

// The quicksort of FaceOrder 1..FaceCount by FaceDepth, ascending (called at the end of ProjectMesh):
// the order, ties included, is exactly what the middle-pivot quicksort leaves.
void SortFaces();
