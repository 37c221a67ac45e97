// What each program supplies: the hooks that the shared engine and the main program call, the same
// names in every variant folder (variants/stereo/, variants/mono/, ...); each program links one.
#pragma once

#include <cstdint>

#include "variants/help_rows.h"
#include "variants/variant_option.h"

// What the program says about itself on its prompt and in its --help, and what it adds to them.
struct VariantDescription {
    const char* makersLine;  // the prompt's second line, 77 characters
    const char* picture;     // the --help paragraph on what the picture shows
    const VariantOption* const* options;  // its own rows of the option table
    int optionCount;
    const ForeignOption* foreignOptions;  // options of its siblings that it names as theirs
    int foreignOptionCount;
    const ControlRow* controls;  // its own lines of the help's controls, after the focal length
    int controlCount;
    // The room around the screen centre, in pixels each way, that a fitted scene may use in the first
    // view: KeepInFirstView shrinks the scene until every vertex lies inside it.
    float fitHalfWidth, fitHalfHeight;
};
// Stereo: red/green stereo, two eye views, --glasses and the eye step keys. Mono: one grey view.
const VariantDescription& ThisVariant();

// The program's own engine defaults, applied by the main program right after EngineDefaults.
// Stereo: EyeStep := 1. Mono: nothing.
void VariantDefaults();

// What the program's ClearMesh does beyond emptying the store, applied right after ClearMesh.
// Stereo: nothing. Mono: ObjectBase := 0.
void VariantClearMesh();

// The palette ramps that give the shade bytes their colours, through WriteDacEntry (levels 0..63).
// Stereo: red ramp in 1..127, green in 129..255 (blue arguments unused). Mono: one ramp in 1..255.
void BuildPalette(float redPercent, float greenPercent, float bluePercent, uint8_t redBase,
                  uint8_t greenBase, uint8_t blueBase);

// Sets the shade byte of every face for the light direction (any length), then places the light
// marker: ShadeFacesWithTop with the program's top shade (stereo 127, mono 255).
void ShadeFaces(float lightX, float lightY, float lightZ);

// Takes the view values of one frame, before RenderFrame draws it.
// Stereo: records them (SetView). Mono: projects them (ProjectMesh around ScreenCenterX, ScreenCenterY).
void PrepareFrame(float azimuth, float elevation, float distance, float focalLength);

// Draws one complete frame into BackBuffer on the background colour, then shows it.
// Stereo: projects and draws both eye views of the recorded view. Mono: draws the last projection.
void RenderFrame(uint8_t background);
