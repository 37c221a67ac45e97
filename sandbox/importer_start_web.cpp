// The importer's module's start in the browser: its messages go to the viewer's frame that started
// its worker (isolated_web.cpp), framed as on the desktop's pipe.
#include "sandbox/importer_process.h"

#include <emscripten.h>

#include "sandbox/import_message.h"

namespace {

// One framed message to the frame that started the worker.
EM_JS(void, velaroSendToViewer, (const char* bytes, int length), {
    postMessage({ type: 'message', bytes: HEAPU8.slice(bytes, bytes + length) });
});

// A message longer than its kind allows ends the import as a fault, as the pipe's reader would.
EM_JS(void, velaroSendTooLong, (), { postMessage({ type: 'crash', what: 'it sent a message too long' }); });

}  // namespace

// The worker is the confinement: it has the copies of the folder's files and nothing else of the
// page or of the machine.
bool StartImporter(const std::string&, const std::string&, SendToParent& send, std::string& reason) {
    send = [](ImportMessage kind, const std::string& bytes) {
        const std::string framed = FrameMessage(kind, bytes);
        if (framed.empty())
            velaroSendTooLong();
        else
            velaroSendToViewer(framed.data(), static_cast<int>(framed.size()));
    };
    reason.clear();
    return true;
}
