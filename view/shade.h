// Face shading from one light direction, and the light marker that shows where the light comes from.
#pragma once

// Sets the shade byte of every face for the light direction (any length), then places the marker.
// Stereo viewer: shades 1..127; mono viewer: 1..255; the marker face always gets LightMarkerColour.
void ShadeFaces(float lightX, float lightY, float lightZ);

// Shading with an explicit top shade T (127 stereo, 255 mono); ShadeFaces of each viewer calls it.
void ShadeFacesWithTop(float lightX, float lightY, float lightZ, int topShade);

// Appends the marker: two vertices at the origin and the face (A, B, B); nothing when it does not fit.
void CreateLightMarker();

// Square root rounded to single; 0.00001 for an exact 0.
float GuardedSqrt(float x);
// x, or 0.0001 for an exact 0.
float NonZero(float x);
