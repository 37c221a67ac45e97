// The importer's programs' shared body: the request from the arguments, the confinement, the work.
#pragma once

#include "meshio/import/import_work.h"

// Reads the request, confines the process and imports with wholeFile for what the direct readers
// leave (none: ImportMessage::NotDirect). Never returns once confined; 2 for arguments that are not
// a request.
int ImporterMain(int argc, char** argv, WholeFileReader wholeFile);
