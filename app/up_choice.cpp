// The up axis of the file shown: chosen from --up, F4 and the state folder's store, and F4's turn.
#include "app/up_choice.h"

#include "app/viewer.h"
#include "machine/backend_registry.h"
#include "machine/console.h"
#include "meshio/load_mesh.h"
#include "system/up_axis_store.h"

namespace {

// Decides by which axis an imported file stands upright and lets a key press step that axis on.
// NoteShownFile records what the last reading gave; TurnToNextUpAxis works out the next axis from
// that record, stores it in the Turned globals and the state folder, then has the scene read
// again. ChooseUpAxis looks at the Turned globals first, so the turn holds for this run even when
// the store could not keep it.
bool storeProblemSaid = false;  // the store's problem is said once a run

void SayOnce(const std::string& problem) {
    if (problem.empty() || storeProblemSaid) return;
    storeProblemSaid = true;
    ConsoleWriteError(ProgramName + ": " + problem + "; the up axes remembered there are passed over");
}

void Tell(const std::string& text) {
    ConsoleWriteError(ProgramName + ": " + MeshFileName + ": " + text);
    if (ActiveBackend() != nullptr) ActiveBackend()->ShowNotice(text);
}

}  // namespace

// Puts the file's own axis at the head of a ring and keeps the others in the fixed order. With own
// +Z the ring is +Z, +Y, -Y, -Z, +X, -X: from +Z the next is +Y, and from -X the index (5 + 1) % 6
// leads back to +Z.
UpAxis NextUpAxis(UpAxis up, UpAxis own) {
    constexpr UpAxis Order[] = {UpAxis::PlusY, UpAxis::PlusZ, UpAxis::MinusY, UpAxis::MinusZ, UpAxis::PlusX, UpAxis::MinusX};
    if (own == UpAxis::File) own = UpAxis::PlusY;
    if (up == UpAxis::File) up = UpAxis::PlusY;
    UpAxis round[6] = {own};
    size_t n = 1;
    for (UpAxis axis : Order)
        if (axis != own) round[n++] = axis;
    for (size_t i = 0; i < 6; ++i)
        if (round[i] == up) return round[(i + 1) % 6];
    return own;
}

const char* UpAxisName(UpAxis up) {
    switch (up) {
        case UpAxis::File: return "";
        case UpAxis::PlusX: return "+X";
        case UpAxis::MinusX: return "-X";
        case UpAxis::PlusY: return "+Y";
        case UpAxis::MinusY: return "-Y";
        case UpAxis::PlusZ: return "+Z";
        case UpAxis::MinusZ: return "-Z";
    }
    return "";
}

UpAxis ChooseUpAxis(const std::string& path, std::uint64_t bytes, UpAxis asked) {
    // A file whose path the system cannot tell is known by its name for F4's turn in this run.
    if (!TurnedFile.empty() && TurnedFile == (path.empty() ? MeshFileName : path) && TurnedBytes == bytes)
        return TurnedUp;
    if (asked != UpAxis::File) return asked;
    std::string problem;
    const std::string remembered = RememberedUpAxis(path, bytes, problem);
    SayOnce(problem);
    UpAxis up = UpAxis::File;
    // The name must also match UpAxisName exactly, so another spelling that the parser may accept
    // is still refused.
    if (!remembered.empty() && (!UpAxisFromName(remembered, up) || remembered != UpAxisName(up))) {
        SayOnce(UpAxisStorePath() + ": \"" + remembered + "\" is not an axis");
        return UpAxis::File;
    }
    return up;
}

void NoteShownFile(const MeshLoad& load) {
    const bool shown = load.imported && load.outcome == MeshLoad::Read && load.ownUp != UpAxis::File;
    ShownOwnUp = shown ? load.ownUp : UpAxis::File;
    // An axis of File in readUp means that no turn was asked for, so the file stands by its own
    // axis.
    ShownUp = !shown ? UpAxis::File : load.readUp != UpAxis::File ? load.readUp : load.ownUp;
    ShownFilePath = shown ? load.filePath : "";
    ShownFileBytes = shown ? load.fileBytes : 0;
}

bool TurnToNextUpAxis() {
    if (UseBoxScene == 1 || ShownOwnUp == UpAxis::File) {
        const std::string text = "the up axis (F4) applies to imported files; this scene stays as it is";
        ConsoleWriteError(ProgramName + ": " + text);
        if (ActiveBackend() != nullptr) ActiveBackend()->ShowNotice(text);
        return false;
    }
    const UpAxis next = NextUpAxis(ShownUp, ShownOwnUp);
    const bool own = next == ShownOwnUp;
    // The same fallback to the name as in ChooseUpAxis, or the two would not match on the next
    // reading.
    TurnedFile = ShownFilePath.empty() ? MeshFileName : ShownFilePath;
    TurnedBytes = ShownFileBytes;
    TurnedUp = next;
    std::string reason;
    // An empty name stands for the file's own axis, which leaves no choice stored.
    const bool kept = RememberUpAxis(ShownFilePath, ShownFileBytes, own ? "" : UpAxisName(next), reason);
    const std::string axis = std::string("up axis ") + UpAxisName(next);
    if (!kept)
        Tell(axis + " (not remembered: " + reason + ")");
    else if (own)
        Tell(axis + ", the file's own: no choice remembered for it now");
    else
        Tell(axis + ", remembered for this file");
    return ReadSceneAgain(false);
}
