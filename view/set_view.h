// The stereo viewer records the view; its RenderFrame projects it once per eye.
#pragma once

// Stores the four values in CurrentView; changes no table.
void SetView(float azimuth, float elevation, float distance, float focalLength);
