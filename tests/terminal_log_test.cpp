// The console log on a terminal, as a user sees it there: the programs run on a pseudo-terminal, and
// what they write is played on a model of one (carriage return, erase to the line's end, line feed).
// A text written over a longer one must leave none of it standing, and the importer's percentage
// must only grow and never stay behind as a line of the log.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Runs the program on a pseudo-terminal of 80 columns to its end; everything it wrote there.
std::string RunOnTerminal(const std::vector<std::string>& argv, const std::string& dir, int& exitCode) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    std::string out;
    if (pid < 0) return out;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;  // EIO once the program has ended and closed the terminal
        out.append(buffer, static_cast<size_t>(got));
    }
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

// The lines a terminal shows once the bytes are played: carriage return, CR LF, erase to the end of
// the line (ESC [ K); other escape sequences are skipped. Characters are UTF-8 sequences.
std::vector<std::string> Played(const std::string& bytes) {
    std::vector<std::string> lines;
    std::vector<std::string> line;
    size_t column = 0;
    const auto commit = [&] {
        std::string text;
        for (const std::string& c : line) text += c;
        lines.push_back(text);
        line.clear();
        column = 0;
    };
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r') {
            column = 0;
            ++i;
        } else if (c == '\n') {
            commit();
            ++i;
        } else if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t end = i + 2;
            while (end < bytes.size() && !(bytes[end] >= '@' && bytes[end] <= '~')) ++end;
            if (end < bytes.size() && bytes[end] == 'K' && column < line.size()) line.resize(column);
            i = end + 1;
        } else {
            size_t n = 1;
            if (c >= 0xC0) n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            const std::string character = bytes.substr(i, n);
            if (column < line.size())
                line[column] = character;
            else
                line.push_back(character);
            ++column;
            i += n;
        }
    }
    if (!line.empty()) commit();
    return lines;
}

// A binary STL of `count` triangles in rows, for an import that has to be simplified.
std::string WriteBinaryStl(const std::string& path, uint32_t count) {
    std::ofstream out(path, std::ios::binary);
    const std::string header(80, ' ');
    out.write(header.data(), 80);
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (uint32_t t = 0; t < count; ++t) {
        const float x = static_cast<float>(t % 500), y = static_cast<float>(t / 500);
        const float data[12] = {0, 0, 1, x, y, 0, x + 1, y, 0, x, y + 1, (t % 7) * 0.1f};
        out.write(reinterpret_cast<const char*>(data), sizeof data);
        out.write("\0\0", 2);
    }
    return path;
}

TEST(TerminalLog, AnImportLeavesNoPercentageAndNoStrayCharacters) {
    const std::string dir = TempDirForTest();
    // Long enough to import that the terminal is shown several of its percentages.
    const std::string big = WriteBinaryStl(dir + "/big.stl", 2000000);
    const std::string bad = WriteFileForTest(dir + "/picture.stl", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'x'));
    for (const char* exe : {VELARO_STEREO_EXE, VELARO_MONO_EXE}) {
        for (const std::string& file : {big, bad, std::string(VELARO_SOURCE_DIR) + "/samples/torus.obj"}) {
            if (file == big && std::string(exe) == VELARO_MONO_EXE) continue;  // one program is enough
            SCOPED_TRACE(std::string(exe) + " " + file);
            int code = -1;
            const std::string bytes = RunOnTerminal({exe, "--output", dir + "/view.png", file}, dir, code);
            EXPECT_EQ(code, file == bad ? 3 : 0) << bytes;
            EXPECT_EQ(bytes.find("%%"), std::string::npos) << bytes;
            // Every percentage written grows; none is left as a line.
            double last = -1.0;
            for (size_t at = bytes.find(" %"); at != std::string::npos; at = bytes.find(" %", at + 1)) {
                ASSERT_GE(at, 5u);
                const double value = std::stod(bytes.substr(at - 5, 5));
                EXPECT_GT(value, last) << bytes;
                last = value;
            }
            for (const std::string& line : Played(bytes)) {
                EXPECT_EQ(line.find('%'), std::string::npos) << "a line of the log: '" << line << "'";
                if (line.compare(0, 5, "Ready") == 0) {
                    EXPECT_EQ(line, "Ready.");
                }
            }
        }
    }
}

}  // namespace
