// The main program's own state, declared in app/viewer.h.
#include <cstdint>
#include <string>

#include "app/viewer.h"

// Holds the globals through which start-up, scene choice and the scene actions share the scene's
// name, view and outcome.
std::string MeshFileName;
int16_t UseBoxScene = 0;
uint8_t QuitRequested = 0;
float GravityX = 0.0f, GravityY = 0.0f, GravityZ = 0.0f;
float ViewAzimuth = 0.0f, ViewElevation = 0.0f, ViewDistance = 0.0f, FocalLength = 0.0f;
uint16_t MouseButtons = 0, MouseX = 0, MouseY = 0;

std::string ProgramName = "velaro";
ImportSettings SceneImport;
bool SceneTablesAsked = false;
// NotFound sets 3 when the box scene replaces a file; RunViewer returns it only if nothing else
// failed.
int SceneExitCode = 0;
bool FitHintWanted = false;
UpAxis ShownOwnUp = UpAxis::File, ShownUp = UpAxis::File;
std::string ShownFilePath;
unsigned long long ShownFileBytes = 0;
std::string TurnedFile;
unsigned long long TurnedBytes = 0;
UpAxis TurnedUp = UpAxis::File;
