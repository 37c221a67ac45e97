// Writing the importer's messages to its pipe, whole.
#pragma once

#include <string>

#include "sandbox/import_message.h"

// Frames the message and writes all of it to fd (again after an interruption); false when it is
// too long for its kind or the pipe takes no more.
bool SendMessage(int fd, ImportMessage kind, const std::string& bytes);
