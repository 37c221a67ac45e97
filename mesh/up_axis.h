// The axis a file holds as up, and the turn (and mirror) that stands it up in the first view.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "mesh/imported_mesh.h"

// File: the file's own convention (by its format, meshio/formats.h); the others name the file's up axis.
enum class UpAxis { File, PlusX, MinusX, PlusY, MinusY, PlusZ, MinusZ };

// "+X", "-X", "+Y", "-Y", "+Z", "-Z" (either case). False for any other name.
bool UpAxisFromName(const std::string& name, UpAxis& up);

// Turns the points (x, y, z each) by the rotation that takes the axis up to the engine's -z, which
// the first view draws upward (its eye looks from +x, the screen's rows grow with +z), and the file's
// front toward the eye: +z of a y-up file, -y of a z-up one. A proper rotation by quarter turns:
// every coordinate is moved or negated exactly, the winding is kept. File and -Z leave the points
// as they are, as the 3D Studio ASCII reader has always shown its files.
void TurnUp(UpAxis up, float* points, size_t count);

// TurnUp for an imported mesh, then one mirror across the view's vertical plane: the first view looks
// from +x with +y to the right, which shows a right-handed model as its mirror image (an L as a
// reversed L). Negating y, and reversing every triangle's winding so that the faces keep the side
// they show, makes the model read as in other viewers. The 3D Studio ASCII reader keeps its picture.
void StandForTheView(UpAxis up, ImportedMesh& mesh);
