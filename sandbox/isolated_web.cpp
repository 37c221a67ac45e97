// The browser's run of the isolated work: the importer's own module in a Web Worker of the page's
// frame, fed the files of the model's folder, waited on while the page keeps answering, stopped at
// once by terminating the worker (a stop asked, the time limit, the frame going away).
#include "sandbox/isolated.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What velaroNextImportEvent gives besides a message's bytes.
constexpr int NothingYet = 0, Message = 1, Ended = 2, Crashed = 3;
constexpr int WatchMs = 50;  // how long one wait lasts before stopWanted and the clock are asked

// Starts the worker (import_worker.js) running program (the module's name) with the arguments
// (a JSON list), given a copy of every file of the model's folder (folderFd) at the same path, and
// the same current folder. The events it sends wait in a queue until velaroNextImportEvent takes them.
EM_JS(void, velaroStartImport, (const char* program, const char* argumentsJson, int folderFd), {
    const folder = FS.getStream(folderFd).path;
    const files = [];
    for (const name of FS.readdir(folder)) {
        const path = folder + '/' + name;
        if (name !== '.' && name !== '..' && FS.isFile(FS.stat(path).mode)) files.push({ name, bytes: FS.readFile(path) });
    }
    const run = { queue: [], wake: null, worker: new Worker('import_worker.js') };
    const add = (event) => {
        run.queue.push(event);
        if (run.wake) run.wake();
    };
    run.worker.onmessage = (e) => add(e.data);
    run.worker.onerror = (e) => { e.preventDefault(); add({ type: 'crash', what: String(e.message || 'the worker failed') }); };
    run.worker.postMessage({ program: UTF8ToString(program), args: JSON.parse(UTF8ToString(argumentsJson)), folder,
                             cwd: FS.cwd(), files });
    Module.velaroImport = run;
});

// The next event of the running import, waiting at most ms for one: NothingYet, Message (its bytes,
// framed as on the pipe, left in a buffer *bytes of *length that the caller frees), Ended, Crashed
// (why in *bytes). The wait gives the browser its turn: the page answers meanwhile.
EM_ASYNC_JS(int, velaroNextImportEvent, (int ms, char** bytes, int* length), {
    const run = Module.velaroImport;
    if (run.queue.length === 0) {
        await new Promise((resolve) => {
            const timer = setTimeout(resolve, ms);
            run.wake = () => { clearTimeout(timer); resolve(); };
        });
        run.wake = null;
    }
    const event = run.queue.shift();
    if (!event) return 0;
    if (event.type === 'print') {
        Module.printErr(event.text);
        return 0;
    }
    let data = event.type === 'message' ? event.bytes : new TextEncoder().encode(event.type === 'crash' ? event.what : '');
    const buffer = _malloc(data.length + 1);
    HEAPU8.set(data, buffer);
    HEAPU8[buffer + data.length] = 0;
    HEAP32[bytes >> 2] = buffer;
    HEAP32[length >> 2] = data.length;
    return event.type === 'message' ? 1 : event.type === 'crash' ? 3 : 2;
});

// Ends the worker at once, whatever it is doing.
EM_JS(void, velaroEndImport, (), {
    if (Module.velaroImport) Module.velaroImport.worker.terminate();
    Module.velaroImport = null;
});

// Tells the page's frame (run.js) that the import was stopped before it ended, so that the page can
// say so when the viewer then ends.
EM_JS(void, velaroSayImportStopped, (), { Module.velaroImportStopped = true; });

std::string JsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const std::string& item : items) {
        if (out.size() > 1) out += ',';
        out += '"';
        for (char c : item) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 15];
            } else {
                out += c;
            }
        }
        out += '"';
    }
    return out + "]";
}

}  // namespace

IsolatedEnd RunIsolated(const std::function<void(const SendToParent& send)>& work, const MessageHandler& onMessage,
                        const IsolationLimits& limits, std::string& reason) {
    reason.clear();
    if (limits.program.path.empty()) {
        // No module to run it in: the work runs here, its messages handled as they come.
        if (!work) {
            reason = "there is neither a module nor work to run";
            return IsolatedEnd::CouldNotStart;
        }
        work([&onMessage](ImportMessage kind, const std::string& bytes) { onMessage(kind, bytes); });
        return IsolatedEnd::Finished;
    }
    // The descriptors are the model's and its folder's (importer_process.h).
    if (limits.program.descriptors.size() != 2) {
        reason = "the importer was not given the model and its folder";
        return IsolatedEnd::CouldNotStart;
    }
    velaroStartImport(limits.program.path.c_str(), JsonList(limits.program.args).c_str(), limits.program.descriptors[1]);
    const double started = emscripten_get_now();
    MessageReader reader;
    for (;;) {
        char* bytes = nullptr;
        int length = 0;
        const int event = velaroNextImportEvent(WatchMs, &bytes, &length);
        const std::string text = bytes != nullptr ? std::string(bytes, static_cast<size_t>(length)) : std::string();
        std::free(bytes);
        if (event == Message) {
            reader.Add(text.data(), text.size());
            ImportMessage kind;
            std::string message;
            while (reader.Next(kind, message)) onMessage(kind, message);
            if (!reader.Fault().empty()) {
                velaroEndImport();
                reason = reader.Fault();
                return IsolatedEnd::Failed;
            }
        } else if (event == Ended) {
            velaroEndImport();
            return IsolatedEnd::Finished;
        } else if (event == Crashed) {
            velaroEndImport();
            reason = "it crashed (" + text + ")";
            return IsolatedEnd::Failed;
        }
        if (limits.stopWanted && limits.stopWanted()) {
            velaroEndImport();
            velaroSayImportStopped();
            return IsolatedEnd::Stopped;
        }
        if (limits.seconds > 0 && emscripten_get_now() - started >= 1000.0 * limits.seconds) {
            velaroEndImport();
            return IsolatedEnd::OutOfTime;
        }
    }
}
