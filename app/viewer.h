// The main program's own state (defined in app/state.cpp) and its two phases: start-up with
// shutdown, and the view loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/sdl/window_backend.h"
#include "app/options.h"

extern std::string MeshFileName;  // at most 255 characters, code page 437
extern int16_t UseBoxScene;       // 1: build the box scene
extern uint8_t QuitRequested;     // set by Escape
extern float GravityX, GravityY, GravityZ;
extern float ViewAzimuth, ViewElevation, ViewDistance, FocalLength;
extern uint16_t MouseButtons, MouseX, MouseY;

// How the program opens its window (CreateWindowBackend; the entry point passes it, so that the rest of
// the main program does not depend on the window backend).
using WindowFactory = Backend* (*)(const WindowOptions& options, std::string& reason);
// The program's name in messages and the window title ("velaro-stereo", "velaro-mono").
extern std::string ProgramName;
// How files are read: the import options of the command line (--fit / --no-fit, --up,
// --import-limit) and the machine's memory, set once at start; F3 asks for the fit.
extern ImportSettings SceneImport;
// --faces was given: every scene gets the tables it asked for. Without it the tables are made for
// 65,535 entries and each scene uses what its kind gets (TablesForFile; the box scene 3200).
extern bool SceneTablesAsked;
// Each coordinate of the light direction the start-up shades with.
constexpr float StartLight = 40.0f;
// The exit code the run ends with: 0, or 3 when the named mesh file was not shown.
extern int SceneExitCode;
// The file shown, when read through the importer: its own up axis, the one it is shown by, its
// path and size as opened (File and empty for the ASCII reader's files, the box scene and a file that
// showed nothing); app/up_choice.h.
extern UpAxis ShownOwnUp, ShownUp;
extern std::string ShownFilePath;
extern unsigned long long ShownFileBytes;
// F4's last choice in this run: the file (path and size as opened; its name where the system cannot
// tell its path) and its axis, which go before --up.
extern std::string TurnedFile;
extern unsigned long long TurnedBytes;
extern UpAxis TurnedUp;
// Set when the file was read and not fitted: CheckFirstFrame then looks at the first frame.
extern bool FitHintWanted;

// The whole program: command line, scene choice, start-up, view loop, shutdown. Returns the exit code.
int RunViewer(int argc, char** argv, const char* programName, WindowFactory createWindow);

// The start-up after the scene choice: tables, display, scene, palette, centring, marker, shades,
// first view. UseBoxScene and MeshFileName say which scene.
void StartViewer();
// The scene part of the start-up, also for a scene read anew in the window: store emptied, scene
// built (BuildChosenScene), palette, centring, fit, marker, first view.
void PrepareScene();
// The first view: azimuth 1, elevation 6, distance 60, focal length 179, centre (160, 100), the
// light from (40, 40, 40), eye step StartEyeStep (1 unless --eye-step says).
void SetFirstView();
// The file `path` shown in place of the scene (tried as given, then with ".msh"); when it cannot be
// opened the scene stays, and when it shows nothing the scene before comes back, each with a line on
// standard error. True when a scene was built anew (its first frame is then checked as the start-up's is).
bool OpenScene(const std::string& path);
// The file named last read again (SceneFileAsked), fitted to the first view as --fit does when
// `fitted`; when it shows nothing the scene on screen stays as it was, with a line on standard error.
// The box scene chosen is built again. True when a scene was built anew.
bool ReadSceneAgain(bool fitted);

// Takes the frontend's input (TakeInput) and does at once what concerns the window alone (the help
// page, full screen, saved pictures); what concerns the scene (the wheel among it) waits for
// ApplySceneInput. Called by
// the view loop once a poll, and while a file is imported (ImportStopWanted).
void TakeViewerInput();
// True when input for the scene waits.
bool SceneInputWaiting();
// Applies the input for the scene that waits, oldest first: the window's keys of the key table, a
// dropped file, a script's view, open, reload, reset and fit lines. True when a scene was built anew.
bool ApplySceneInput();
// Forgets the input that waits.
void ForgetSceneInput();
// Asked while the importer works, for a frontend that takes input while the viewer is busy: takes
// its input, and true (the import stops) on Escape or a close request.
bool ImportStopWanted();
// The distance after `notches` notches of the mouse wheel (positive: nearer). Each notch changes it
// by the same share, WheelShare, so that it moves the picture as much near the object as far from it;
// nearer it stops at MinWheelDistance, never reaching the object's centre (a distance already below
// stays where it is), and farther at MaxWheelDistance.
float WheelDistance(float distance, int notches);
constexpr long double WheelShare = 0.1L;
constexpr float MinWheelDistance = 1.0f, MaxWheelDistance = 60000.0f;
// Asked for by --watch: the file shown is read again whenever it changes.
extern bool WatchSceneFile;
// The file named last (the command line's, the prompt's or a dropped one), as given: what F5 and the
// watch read again, whatever the last reading of it gave; empty for the box scene chosen.
extern std::string SceneFileAsked;
// With --watch, starts watching the file shown (after the start-up).
void StartWatchingScene();

// Display closed, tables freed.
void ShutDownViewer();

// Scene choice from a name (command line or prompt): the name, else the name with ".msh", else the
// box scene after "File not found" and a pause, with a line on standard error naming each name
// tried and why it failed, and SceneExitCode 3. A name of more than 255 characters is not found
// (it is never cut to another name). An error other than a missing or unreadable file (too many
// open files, an input/output error) ends the program with a message and exit code 1.
void ChooseSceneFromName(const std::string& name);

// Builds the chosen scene into the empty store: the box scene, or the file through LoadMeshFile.
// A file that cannot be imported, or an imported one holding no mesh, gives the box scene instead
// (SceneExitCode 3); problems go to standard error; a failed read ends the program (exit code 1). Returns true when the scene is to be fitted.
bool BuildChosenScene();

// After FitMesh: shrinks the scene further, when needed, until every vertex of it lies inside the
// room around the screen centre (HALF_WIDTH and HALF_HEIGHT pixels each way, which the program gives
// so that all its views fit) in the view given, which is the first one.
void KeepInFirstView(float azimuth, float elevation, float distance, float focalLength, float halfWidth,
                     float halfHeight);

// The window title for the scene: "PROGRAM — FILE" or "PROGRAM — box scene".
std::string SceneTitle();
// The help page of the window (F1): controls, the window's own keys, the light marker, the file.
std::vector<std::string> WindowHelpLines();
// Gives the window the title and the help page of the scene chosen.
void NameTheScene();

// Called once the first frame is shown: for a file that was not fitted, suggests --fit on standard
// error when the frame shows almost nothing or the eye stands inside the object.
void CheckFirstFrame();

// The interactive loop: draws, waits for a button or a key, applies it, until Escape.
void RunViewLoop();
