// Merging a frame drawn by a second thread into BackBuffer: its checkerboard cells, or its painted bytes.
#pragma once

#include <cstdint>

// Copies the cells with x + y even of `from` into `into` (both whole frames); the odd cells of
// `into` stay as they are.
void MergeEvenCells(uint8_t* into, const uint8_t* from);

// Copies every byte of `from` that is not 0 into `into` (both whole frames): `from` was cleared to 0
// and drawn on with colours that are never 0.
void MergePainted(uint8_t* into, const uint8_t* from);
