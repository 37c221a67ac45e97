// The importer's program at its start: its descriptors adopted and the process confined.
#include <unistd.h>

#include "sandbox/confinement.h"
#include "sandbox/importer_process.h"
#include "sandbox/message_pipe.h"
#include "system/read_beneath.h"

// Sets up send before confining, because a failed confinement is reported through it; reads of the
// model are redirected only once confinement has succeeded. A message that cannot be sent ends the
// process.
bool StartImporter(const std::string& model, const std::string& folder, SendToParent& send, std::string& reason) {
    int pipeFd = ImporterPipe;
    const int fd = pipeFd;
    send = [fd](ImportMessage kind, const std::string& bytes) {
        if (!SendMessage(fd, kind, bytes)) ::_exit(1);
    };
    ReadFolder rules;
    rules.modelFd = ImporterModel;
    rules.folderFd = ImporterFolder;
    if (!ConfineToReading(pipeFd, reason, rules)) {
        // Cut to the bound, since FrameMessage gives an empty frame for anything longer.
        send(ImportMessage::ConfineFailed, reason.substr(0, MaxOtherMessage));
        return false;
    }
    ReadBeneath(ImporterFolder, folder, ImporterModel, model);
    return true;
}
