// Helpers for the reader's tests: load bytes as a mesh file and capture what the reader writes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mesh/store.h"
#include "meshio/ascii/ascii_mesh.h"
#include "tests/support/engine_reset.h"
#include "tests/support/test_support.h"

// What LoadAsciiMesh wrote on the terminal: the two title lines, and everything after them.
struct LoadOutput {
    std::string title;
    std::string body;
};

// The terminal form of the rule under the title: ten double horizontal lines.
inline const std::string& RuleLine() {
    static const std::string rule = [] {
        std::string r;
        for (int i = 0; i < 10; ++i) r += "\u2550";
        return r + "\n";
    }();
    return rule;
}

// Loads a file (the store is not cleared) and returns the reader's console output, split after the rule.
inline LoadOutput LoadFileForTest(const std::string& path, float scale = 0.1f, uint8_t colour = 0) {
    testing::internal::CaptureStdout();
    LoadAsciiMesh(path, scale, scale, scale, colour);
    const std::string out = testing::internal::GetCapturedStdout();
    LoadOutput result;
    const size_t rule = out.find(RuleLine());
    if (rule == std::string::npos) {
        ADD_FAILURE() << "no rule in the output: " << out;
        result.body = out;
        return result;
    }
    result.title = out.substr(0, rule + RuleLine().size());
    result.body = out.substr(rule + RuleLine().size());
    return result;
}

// Writes bytes to a fresh file and loads it.
inline LoadOutput LoadBytesForTest(const std::string& bytes, float scale = 0.1f, uint8_t colour = 0) {
    static int counter = 0;
    const std::string path =
        WriteFileForTest(TempDirForTest() + "/mesh" + std::to_string(++counter) + ".asc", bytes);
    return LoadFileForTest(path, scale, colour);
}

// The importer's running percentages in a log written to no terminal (each after a carriage return,
// up to the next one or the line's end) between the rule and the first line after them; the
// assertion fails when one is not written "DDD.D %" (seven characters, so that no character of a
// longer one before it is left) or when they do not grow from 0.0 to 100.0.
inline testing::AssertionResult ImportPercentagesGrow(const std::string& out) {
    const size_t rule = out.find(RuleLine());
    if (rule == std::string::npos) return testing::AssertionFailure() << "no rule in " << out;
    const size_t start = rule + RuleLine().size();
    const size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    double last = -1.0;
    int shown = 0;
    for (size_t at = line.find('\r'); at != std::string::npos;) {
        const size_t next = line.find('\r', at + 1);
        const std::string piece = line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        at = next;
        if (next == std::string::npos && piece.find('%') == std::string::npos) break;  // the line after them
        if (piece.size() != 7 || piece.compare(5, 2, " %") != 0)
            return testing::AssertionFailure() << "'" << piece << "' is no percentage in " << line;
        const double value = std::stod(piece.substr(0, 5));
        if (value <= last) return testing::AssertionFailure() << value << " after " << last << " in " << line;
        last = value;
        ++shown;
    }
    if (shown == 0 || line.find("\r  0.0 %") != 0 || last != 100.0)
        return testing::AssertionFailure() << "not from 0.0 to 100.0: " << line;
    return testing::AssertionSuccess();
}

// True when every face names vertices 1..VertexCount and both counts lie within the capacity.
inline testing::AssertionResult StoreIsSound() {
    if (VertexCount < 0 || VertexCount > MaxItems || FaceCount < 0 || FaceCount > MaxItems)
        return testing::AssertionFailure() << "counts " << VertexCount << ", " << FaceCount;
    for (int i = 0; i < FaceCount; ++i) {
        const Face& f = FaceTable[i];
        for (int corner : {f.a, f.b, f.c})
            if (corner < 1 || corner > VertexCount)
                return testing::AssertionFailure() << "face " << i + 1 << " names vertex " << corner;
    }
    return testing::AssertionSuccess();
}
