// The console's log on standard output, and the message lines on standard error.
#include "machine/console_log.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "machine/backend.h"
#include "machine/backend_registry.h"
#include "machine/utf8_text.h"

namespace {

constexpr auto LogInterval = std::chrono::milliseconds(200);
constexpr size_t LogBatch = size_t{1} << 16;  // log bytes kept before they are written

// Finished lines not yet written, and the first failure to write them.
std::string logPending;
std::chrono::steady_clock::time_point lastLogWrite;
int linesUnchecked = 0;  // lines kept since the clock was last looked at
bool logFailed = false;
int logError = 0;

int stdoutTerminal = -1;  // not known yet

// Writes bytes to standard output at once; after a failure nothing more is tried.
void WriteStdoutNow(const char* data, size_t size) {
    if (logFailed || size == 0) return;
    if (std::fwrite(data, 1, size, stdout) != size || std::fflush(stdout) != 0) {
        logFailed = true;
        logError = errno != 0 ? errno : EIO;
    }
}

void WriteLogPending() {
    if (logPending.empty()) return;
    WriteStdoutNow(logPending.data(), logPending.size());
    logPending.clear();
    lastLogWrite = std::chrono::steady_clock::now();
}

}  // namespace

bool StdoutIsTerminal() {
    if (stdoutTerminal < 0) stdoutTerminal = ::isatty(STDOUT_FILENO) == 1;
    return stdoutTerminal == 1;
}

void LogWriteNow(const std::string& text) {
    WriteLogPending();
    WriteStdoutNow(text.data(), text.size());
}

void LogFinishedLine(const std::string& line) {
    const bool first = logPending.empty();
    if (StdoutIsTerminal()) logPending.push_back('\r');
    AppendCp437AsUtf8(logPending, line);
    logPending.push_back('\n');
    if (logPending.size() >= LogBatch) {
        WriteLogPending();
    } else if (first || ++linesUnchecked >= 64) {
        linesUnchecked = 0;
        if (std::chrono::steady_clock::now() - lastLogWrite >= LogInterval) WriteLogPending();
    }
}

void ConsoleFlush() { WriteLogPending(); }

bool ConsoleLogFailed(std::string& reason) {
    ConsoleFlush();
    if (logFailed) reason = std::strerror(logError);
    return logFailed;
}

void ConsoleWriteError(const std::string& line) {
    ConsoleFlush();
    std::string text = TerminalSafeUtf8(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    // The window shows it too: a desktop user sees no standard error.
    if (Backend* backend = ActiveBackend()) backend->ShowNotice(line);
}
