// The two-eye programs record the view; their RenderFrame projects it once per eye.
#pragma once

// The recorded view, written by SetView and read by RenderFrame.
struct ViewRecord {
    float azimuth, elevation, distance, focalLength;
};
extern ViewRecord CurrentView;

// Stores the four values in CurrentView; changes no table.
void SetView(float azimuth, float elevation, float distance, float focalLength);
