// Keeping the scene on screen aside and putting it back: the tables' used entries, the view, the name.
#include "app/kept_scene.h"

#include <algorithm>

#include "app/viewer.h"

// Copies the globals field by field into a value that owns its data, so a later read that
// overwrites the tables leaves the copy alone. A piece of scene state added later needs a field in
// KeptScene and a line both here and in RestoreScene, or a failed read leaves it changed.
KeptScene KeepScene() {
    KeptScene k;
    // Only the used entries are taken; the counts are not kept apart, as the sizes of the two
    // vectors carry them.
    k.vertices.assign(VertexTable, VertexTable + VertexCount);
    k.faces.assign(FaceTable, FaceTable + FaceCount);
    k.objectBase = ObjectBase;
    k.markerVertexA = LightMarkerVertexA;
    k.markerVertexB = LightMarkerVertexB;
    k.markerFace = LightMarkerFace;
    k.markerColour = LightMarkerColour;
    k.markerLength = LightMarkerLength;
    k.gravityX = GravityX;
    k.gravityY = GravityY;
    k.gravityZ = GravityZ;
    k.azimuth = ViewAzimuth;
    k.elevation = ViewElevation;
    k.distance = ViewDistance;
    k.focal = FocalLength;
    k.centerX = ScreenCenterX;
    k.centerY = ScreenCenterY;
    k.eyeStep = EyeStep;
    k.shadeDivisor = ShadeDivisor;
    k.shadeOffset = ShadeOffset;
    k.fileName = MeshFileName;
    k.useBoxScene = UseBoxScene;
    k.exitCode = SceneExitCode;
    k.fitHintWanted = FitHintWanted;
    k.ownUp = ShownOwnUp;
    k.shownUp = ShownUp;
    k.shownPath = ShownFilePath;
    k.shownBytes = ShownFileBytes;
    return k;
}

void RestoreScene(const KeptScene& k) {
    // The tables keep their capacity between reads, so what fitted then fits now.
    std::copy(k.vertices.begin(), k.vertices.end(), VertexTable);
    std::copy(k.faces.begin(), k.faces.end(), FaceTable);
    // The counts shrink or grow back to the kept sizes. Entries past them may still hold what the
    // failed read wrote, and stay out of use because the counts exclude them.
    VertexCount = static_cast<int32_t>(k.vertices.size());
    FaceCount = static_cast<int32_t>(k.faces.size());
    ObjectBase = k.objectBase;
    LightMarkerVertexA = k.markerVertexA;
    LightMarkerVertexB = k.markerVertexB;
    LightMarkerFace = k.markerFace;
    LightMarkerColour = k.markerColour;
    LightMarkerLength = k.markerLength;
    GravityX = k.gravityX;
    GravityY = k.gravityY;
    GravityZ = k.gravityZ;
    ViewAzimuth = k.azimuth;
    ViewElevation = k.elevation;
    ViewDistance = k.distance;
    FocalLength = k.focal;
    ScreenCenterX = k.centerX;
    ScreenCenterY = k.centerY;
    EyeStep = k.eyeStep;
    ShadeDivisor = k.shadeDivisor;
    ShadeOffset = k.shadeOffset;
    MeshFileName = k.fileName;
    UseBoxScene = k.useBoxScene;
    SceneExitCode = k.exitCode;
    FitHintWanted = k.fitHintWanted;
    ShownOwnUp = k.ownUp;
    ShownUp = k.shownUp;
    ShownFilePath = k.shownPath;
    ShownFileBytes = k.shownBytes;
    // Comes last: SceneTitle makes the name from MeshFileName and UseBoxScene, which must hold the
    // kept values by now.
    NameTheScene();
}
