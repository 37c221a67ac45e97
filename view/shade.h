// Face shading from one light direction, and the light marker that shows where the light comes from.
#pragma once

// Sets the shade byte of every face for the light direction (any length) to 1..topShade, then places
// the marker; the marker face always gets LightMarkerColour. Each program's ShadeFaces calls it with
// its top shade (stereo 127, mono 255; see variants/variant.h).
void ShadeFacesWithTop(float lightX, float lightY, float lightZ, int topShade);

// Appends the marker: two vertices at the origin and the face (A, B, B); nothing when it does not fit.
void CreateLightMarker();

// Square root rounded to single; 0.00001 for an exact 0.
float GuardedSqrt(float x);
// x, or 0.0001 for an exact 0.
float NonZero(float x);
