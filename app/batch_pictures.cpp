// --output and --turntable: the first view, or views around the object, saved as pictures.
#include "app/batch_pictures.h"

#include <algorithm>
#include <cmath>

#include "app/viewer.h"
#include "machine/console.h"
#include "machine/picture_scale.h"
#include "system/sync_files.h"
#include "system/termination_signals.h"
#include "variants/variant.h"

namespace {

int DigitsOf(int value) {
    int digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}

bool Save(const std::string& path, const std::string& programName, FileSync sync = FileSync::Now) {
    std::string reason;
    if (SaveScaledPicture(path, reason, sync)) return true;
    ConsoleWriteError(programName + ": cannot save the picture as " + path + ": " + reason);
    return false;
}

// Shades the faces with the start's light turned about z by as many degrees as the view has turned
// (with the factor the projection uses), so that the eye sees it where it was.
void TurnLight(long double degrees) {
    const long double a = degrees * 0.017454L;
    const long double x = StartLight, y = StartLight;
    ShadeFaces(static_cast<float>(x * cosl(a) - y * sinl(a)), static_cast<float>(x * sinl(a) + y * cosl(a)), StartLight);
}

}  // namespace

std::string TurntableFrameName(const std::string& path, int frame, int frames) {
    const size_t slash = path.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    // A dot that starts the last part ("dir/.png") names no extension.
    if (dot == std::string::npos || dot <= base) dot = path.size();
    std::string number = std::to_string(frame);
    const int width = std::max(3, DigitsOf(frames > 0 ? frames - 1 : 0));
    if (static_cast<int>(number.size()) < width) number.insert(0, width - number.size(), '0');
    return path.substr(0, dot) + "-" + number + path.substr(dot);
}

int SaveBatchPictures(const std::string& path, int frames, bool lightOnObject, const std::string& programName) {
    // The view loop's first frame, without its cross: what a script's first save gives.
    if (frames <= 0) {
        PrepareFrame(ViewAzimuth, ViewElevation, ViewDistance, FocalLength);
        RenderFrame(0);
        CheckFirstFrame();
        return Save(path, programName) ? 0 : 1;
    }
    // Each picture is written under a temporary name and renamed whole, so that a kill at any moment
    // leaves only whole pictures; their bytes go to the disk together, once, after the last (or
    // when a termination signal ends the run), not picture by picture.
    const float firstAzimuth = ViewAzimuth;
    int saved = 0;
    const auto syncSaved = [&](int code) {
        if (saved == 0) return code;
        const std::string last = TurntableFrameName(path, saved - 1, frames);
        std::string reason;
        if (SyncFilesBeside(last, reason)) return code;
        ConsoleWriteError(programName + ": cannot write the pictures to the disk (" + last + "): " + reason);
        return 1;
    };
    for (int k = 0; k < frames; ++k) {
        // A termination signal ends the run between two pictures, as it ends a script between two lines.
        if (CloseRequested()) return syncSaved(0);
        const long double turn = k * 360.0L / frames;
        const float azimuth = static_cast<float>(firstAzimuth + turn);
        if (!lightOnObject && k > 0) TurnLight(turn);
        PrepareFrame(azimuth, ViewElevation, ViewDistance, FocalLength);
        RenderFrame(0);
        if (k == 0) CheckFirstFrame();
        if (!Save(TurntableFrameName(path, k, frames), programName, FileSync::Later)) return syncSaved(1);
        ++saved;
    }
    return syncSaved(0);
}
