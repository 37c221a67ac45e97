// The main program's own state and its two phases: start-up with shutdown, and the view loop.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_backend.h"

extern std::string MeshFileName;  // at most 255 characters, code page 437
extern int16_t UseBoxScene;       // 1: build the box scene
extern uint8_t QuitRequested;     // set by Escape
extern float GravityX, GravityY, GravityZ;
extern float ViewAzimuth, ViewElevation, ViewDistance, FocalLength;
extern uint16_t MouseButtons, MouseX, MouseY;

// How the program opens its window (CreateWindowBackend; the entry point passes it, so that the rest of
// the main program does not depend on the window backend).
using WindowFactory = Backend* (*)(const WindowOptions& options, std::string& reason);

// The whole program: command line, scene choice, start-up, view loop, shutdown. Returns the exit code.
int RunViewer(int argc, char** argv, const char* programName, WindowFactory createWindow);

// The start-up after the scene choice: tables, display, scene, palette, centring, marker, shades,
// first view. UseBoxScene and MeshFileName say which scene.
void StartViewer();
// Display closed, tables freed.
void ShutDownViewer();

// Scene choice from a name (command line or prompt): the name, else the name with ".msh", else the
// box scene after "File not found" and a pause.
void ChooseSceneFromName(const std::string& name);

// The interactive loop: draws, waits for a button or a key, applies it, until Escape.
void RunViewLoop();
