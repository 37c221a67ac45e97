// What the viewer says about a file it cannot import: the file a model needs that is missing, what a
// file looks like when its name says another format; a missing material library is no failure.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

// A glTF triangle whose buffer lives in a file of its own, named by the URI given.
std::string GltfWithBuffer(const std::string& uri) {
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
 "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
 "buffers": [{"byteLength": 36, "uri": ")" + uri + R"("}],
 "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
 "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                "min": [0, 0, 0], "max": [1, 1, 0]}],
 "images": [{"uri": "no-such-texture.png"}]})";
}

std::string TriangleBuffer() {
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    return std::string(reinterpret_cast<const char*>(corners), sizeof corners);
}

struct MessageCase {
    const char* name;
    std::string file, bytes;
    int exitCode;
    std::string said;  // a part of standard error (of the "cannot import it: " line when it fails)
};

TEST(ImportMessages, SayWhatIsMissingOrWhatTheFileLooksLike) {
    const std::string dir = TempDirForTest();
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(64, '\0');
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    WriteFileForTest(dir + "/present.bin", TriangleBuffer());
    const MessageCase cases[] = {
        {"missing buffer", "model.gltf", GltfWithBuffer("model%20data.bin"), 3,
         "model.gltf: cannot import it: it needs model data.bin, which is not beside it ("},
        {"buffer there, texture missing", "shown.gltf", GltfWithBuffer("present.bin"), 0, ""},
        {"picture named .stl", "picture.stl", png, 3,
         "picture.stl: cannot import it: it looks like a PNG picture, not like its name's format ("},
        {"material library missing", "plain.obj", "mtllib gone.mtl\n" + obj, 0, ""},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFileForTest(dir + "/" + c.file, c.bytes);
        const RunResult r = RunProgram(VELARO_STEREO_EXE, {"--output", dir + "/view.png", path}, "", dir);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (c.exitCode == 0)
            EXPECT_EQ(r.err, "");
        else
            EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

TEST(ImportMessages, WithoutADisplayTheWindowsMessageNamesOutputAndScript) {
    const RunResult r = RunProgram(VELARO_MONO_EXE, {std::string(VELARO_SOURCE_DIR) + "/samples/torus.obj"}, "");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("velaro-mono: cannot open a window: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("  velaro-mono --output view.png MESHFILE "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("  velaro-mono --script FILE [MESHFILE] "), std::string::npos) << r.err;
}

}  // namespace
