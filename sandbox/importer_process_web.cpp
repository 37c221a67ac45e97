// The importer's module in the browser: the viewer's module starts it in a Web Worker of its own
// (isolated_web.cpp, frontends/web/import_worker.js), which hands it the model's folder.
#include "sandbox/importer_process.h"

// The module's name: import_worker.js loads velaro-import.js beside the page.
std::string ImporterProgram(bool) { return "velaro-import"; }
