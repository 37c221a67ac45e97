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
