// Start-up, scene choice and shutdown of both viewers.
#include <algorithm>
#include <iostream>

#include "app/batch_pictures.h"
#include "app/options.h"
#include "app/key_table.h"
#include "app/viewer.h"
#include "display/surface.h"
#include "mesh/box_scene.h"
#include "mesh/fit.h"
#include "mesh/geometry.h"
#include "mesh/store.h"
#include "meshio/load_mesh.h"
#include "machine/backend_registry.h"
#include "machine/console.h"
#include "machine/input_events.h"
#include "machine/picture_scale.h"
#include "frontends/script/headless_session.h"
#include "frontends/script/script_player.h"
#include "system/machine_memory.h"
#include "system/standard_input.h"
#include "system/termination_signals.h"
#include "variants/variant.h"
#include "velaro_version.h"
#include "view/shade.h"

namespace {

void ShowPrompt() {
    ConsoleClearScreen();
    ConsoleWriteLine("VELARO v4");
    ConsoleWriteLine(ThisVariant().makersLine);
    ConsoleWriteLine(std::string(77, '\xCD'));
    ConsoleWriteLine("");
    ConsoleWriteLine("Type ENTER if you want to use a six sided cube or");
    ConsoleWriteLine("Type the name of the mesh file (ASCII from 3DStudio)");
    ConsoleWriteLine("");
    ConsoleWrite("File : ");
}

// Picks the platform backend; false (with the message written) when the program cannot go on.
bool SelectPlatform(const Options& options, const std::string& programName, WindowFactory createWindow,
                    int& exitCode) {
    std::string message;
    if (options.useScript) {
        Backend* player = CreateScriptPlayer(options.scriptPath, message);
        if (player == nullptr) {
            const std::string name = options.scriptPath == "-" ? "standard input" : options.scriptPath;
            ConsoleWriteError(programName + ": " + name + ": " + message);
            exitCode = 2;
            return false;
        }
        SelectBackend(player);
        ConsoleSetNoWait(true);
        return true;
    }
    if (options.useOutput) {
        // A headless display that the batch pictures are drawn on.
        UseHeadlessBackend();
        ConsoleSetNoWait(true);
        return true;
    }
    WindowOptions window;
    window.programName = programName;
    window.scale = options.scale;
    window.fullscreen = options.fullscreen;
    Backend* backend = createWindow(window, message);
    if (backend == nullptr) {
        ConsoleWriteError(programName + ": cannot open a window: " + message);
        ConsoleWriteError("Without a display, pictures can be made from a script:");
        ConsoleWriteError("  " + programName + " --script FILE [MESHFILE]   (see " + programName + " --help)");
        exitCode = 1;
        return false;
    }
    SelectBackend(backend);
    return true;
}

// The exit code after --help or --version: 1 when their text could not be written.
int InformationWritten(const std::string& programName) {
    if (std::cout) return 0;
    ConsoleWriteError(programName + ": cannot write to standard output");
    return 1;
}

}  // namespace

void StartViewer() {
    QuitRequested = 0;
    // The frontends report the window's keys of the key table to the viewer, not to the PC keyboard.
    SetKeyClaim(WindowKeyActs);
    velaroINIT();
    NameTheScene();
    OpenDisplay();
    ConsoleRouteToGraphics();
    SetDacEntry(7, 63, 63, 63);
    PrepareScene();
}

void PrepareScene() {
    ClearMesh();
    VariantClearMesh();
    if (!SceneTablesAsked)
        TableCapacity = std::min(TablesMade, UseBoxScene == 1 ? MaxItems : TablesForFile(MeshFileName));
    const bool fitted = BuildChosenScene();

    ConsoleWriteLine("Build the palette");
    BuildPalette(75.0f, 75.0f, 75.0f, 15, 15, 15);
    EyeStep = StartEyeStep;
    ConsoleWriteLine("Get gravity center");
    GravityCenter(GravityX, GravityY, GravityZ);
    ConsoleWriteLine("Recenter");
    TranslateMesh(GravityX, GravityY, GravityZ);
    if (fitted) {
        FitMesh(BoxSceneRadius);
        KeepInFirstView(1.0f, 6.0f, 60.0f, 179.0f,  // the first view, set below
                        ThisVariant().fitHalfWidth, ThisVariant().fitHalfHeight);
    }
    CreateLightMarker();
    SetFirstView();
}

void SetFirstView() {
    EyeStep = StartEyeStep;
    ViewAzimuth = 1.0f;
    ViewElevation = 6.0f;
    ShadeFaces(StartLight, StartLight, StartLight);
    ScreenCenterX = 160;
    ScreenCenterY = 100;
    ViewDistance = 60.0f;
    FocalLength = 179.0f;
}

void ShutDownViewer() {
    CloseDisplay();
    FreeTables();
}

int RunViewer(int argc, char** argv, const char* programName, WindowFactory createWindow) {
    EngineDefaults();
    VariantDefaults();
    // A closed pipe on standard output fails the writes instead of ending the program: the
    // pictures of a script are still saved.
    IgnoreBrokenPipe();
    ProgramName = programName;
    SceneExitCode = 0;

    const Options options = ParseOptions(argc, argv);
    switch (options.action) {
        case Options::Help:
            std::cout << UsageText(programName) << std::flush;
            return InformationWritten(programName);
        case Options::Version:
            std::cout << programName << " (VELARO v4) " << VelaroVersion << "\n" << std::flush;
            return InformationWritten(programName);
        case Options::Error:
            ConsoleWriteError(std::string(programName) + ": " + options.error);
            ConsoleWriteError(UsageHint(programName));
            return 2;
        case Options::Run:
            break;
    }
    SetSavedPictureScale(options.scaleGiven ? options.scale : 0);
    int exitCode = 0;
    if (!SelectPlatform(options, programName, createWindow, exitCode)) return exitCode;
    SceneImport = options.import;
    SceneImport.machineMemory = PhysicalMemory();
    TableCapacity = options.faces;
    for (const std::string& ignored : options.ignoredFiles)
        ConsoleWriteError(std::string(programName) + ": " + ignored + ": ignored (only the first file named is shown)");

    const bool window = !options.useScript && !options.useOutput;
    if (options.hasMeshFile) {
        ChooseSceneFromName(options.meshFile);
    } else if (window && !StandardInputCanAnswer()) {
        // Started from the desktop without a file: nobody could answer the prompt. The box scene,
        // and the window says how to open a file.
        UseBoxScene = 1;
        ActiveBackend()->ShowNotice("No file given: drop a mesh file on the window to open it (F1: help)");
    } else {
        ShowPrompt();
        const std::string line = ConsoleReadLine();
        UseBoxScene = line.empty() ? 1 : 0;
        if (!line.empty()) ChooseSceneFromName(line);
    }

    // The tables are made once, large enough for any scene a drop may bring; each uses its share.
    SceneTablesAsked = options.facesGiven;
    if (!SceneTablesAsked) TableCapacity = MostItems;
    StartViewer();
    // A termination signal during the start-up ends the viewer as Escape would, before any frame.
    if (CloseRequested()) {
    } else if (options.useOutput && SceneExitCode == 3) {
        // A picture of the boxes in place of the file would look like a valid one.
        ConsoleWriteError(std::string(programName) + ": " + (options.hasMeshFile ? options.meshFile : MeshFileName) +
                          ": no picture was written (the file was not shown)");
    } else if (options.useOutput) {
        exitCode = SaveBatchPictures(options.outputPath, options.turntable, options.lightOnObject, programName);
    } else {
        WatchSceneFile = options.watch && !options.useScript;
        StartWatchingScene();
        RunViewLoop();
    }
    ShutDownViewer();
    // A failure of its own (a picture not saved) comes first; else whether the file was shown.
    if (exitCode == 0) exitCode = SceneExitCode;
    // A log that could not be written is told by the exit code where nothing else failed.
    std::string reason;
    if (ConsoleLogFailed(reason)) {
        ConsoleWriteError(std::string(programName) + ": cannot write the log to standard output: " + reason);
        if (exitCode == 0) exitCode = 1;
    }
    return exitCode;
}
