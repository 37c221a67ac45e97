// The importer's programs' shared body: the request, the confinement and the work, then the end.
#include "meshio/importer/importer_main.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "sandbox/importer_process.h"

int ImporterMain(int argc, char** argv, WholeFileReader wholeFile) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    ImportRequest request;
    if (!RequestFromArguments(args, request)) return 2;
    const size_t slash = request.file.name.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : request.file.name.substr(0, slash + 1);
    SendToParent send;
    std::string reason;
    if (!StartImporter(request.file.name, folder, send, reason)) std::_Exit(1);
    ImportForViewer(request, send, wholeFile);
    // Deliberate: no exit handlers once confined. The leak checker of a sanitizer build would stop
    // the process's threads through /proc, which the confinement closes, and fail the run; the
    // process ends here, all it made going with it.
    std::_Exit(0);
}
