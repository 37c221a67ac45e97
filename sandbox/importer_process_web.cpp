// The importer's module in the browser: the viewer's module starts it in a Web Worker of its own
// (isolated_web.cpp, import_worker.js), which hands it the model's folder and takes its messages.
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

// The module's name: import_worker.js loads velaro-import.js beside the page.
std::string ImporterProgram() { return "velaro-import"; }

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
