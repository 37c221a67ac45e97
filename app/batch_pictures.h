// Pictures without a window or a script: the first view, a turntable of views around the object, or a
// thumbnail.
#pragma once

#include <string>

// The name of picture `frame` (from 0) of `frames`: path with "-" and the number inserted before the
// extension of its last part (appended when it has none), in three digits or as many as the last needs.
std::string TurntableFrameName(const std::string& path, int frame, int frames);

// After StartViewer: saves the first view as path (frames 0), or `frames` views, view k with the
// first view's azimuth plus k x 360 / frames degrees, turning about the up axis (z). The light turns
// with the view, so that it stays where the eye sees it at start (lightOnObject: it stays on the
// object, as at start, and the object turns its unlit side to the eye in some views). Everything
// else is as at start. Returns the exit code: 0, or 1 after a message on standard error when a
// picture cannot be written.
int SaveBatchPictures(const std::string& path, int frames, bool lightOnObject, const std::string& programName);

// After StartViewer: saves the first view of the scene, without the light's marker, as an RGBA PNG of at
// most size x size pixels (ThumbnailPicture). Returns the exit code: 0, or 1 after a message on standard
// error when it cannot be written.
int SaveThumbnail(const std::string& path, int size, const std::string& programName);
