// Pictures without a window: --output, --turntable, --scale for saved pictures, --glasses, through the
// real programs and compared with what their scripts save.
#include <gtest/gtest.h>

#include "app/batch_pictures.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

const std::string Stereo = VELARO_STEREO_EXE;
const std::string Mono = VELARO_MONO_EXE;
const std::string Torus = std::string(VELARO_SOURCE_DIR) + "/samples/torus.asc";

IndexedPng Read(const std::string& path) {
    IndexedPng png;
    EXPECT_TRUE(ReadIndexedPng(path, png)) << path;
    return png;
}

// Runs a program in a fresh directory (the box scene unless a mesh file is among the arguments; "@dir"
// in an argument stands for the directory) and reads back the picture it saved there under `name`.
IndexedPng Picture(const std::string& exe, std::vector<std::string> args, const std::string& name,
                   std::string* dirOut = nullptr) {
    const std::string dir = TempDirForTest();
    for (std::string& a : args)
        if (const size_t at = a.find("@dir"); at != std::string::npos) a.replace(at, 4, dir);
    const RunResult r = RunProgram(exe, args, "\n", dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    if (dirOut != nullptr) *dirOut = dir;
    return Read(dir + "/" + name);
}

// What a script saves: its lines, then "save script.png".
IndexedPng ScriptPicture(const std::string& exe, const std::string& lines, std::vector<std::string> extra = {}) {
    const std::string dir = TempDirForTest();
    std::vector<std::string> args = {"--script", WriteFileForTest(dir + "/s.txt", lines + "save script.png\n")};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult r = RunProgram(exe, args, "\n", dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Read(dir + "/script.png");
}

void ExpectSame(const IndexedPng& seen, const IndexedPng& expected) {
    EXPECT_EQ(seen.width, expected.width);
    EXPECT_EQ(seen.height, expected.height);
    EXPECT_EQ(seen.colourType, 3);
    EXPECT_EQ(seen.bitDepth, 8);
    EXPECT_TRUE(seen.pixels == expected.pixels) << "the pixels differ";
    EXPECT_EQ(seen.palette, expected.palette);
}

std::string Repeat(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

TEST(BatchPictures, OutputSavesWhatAScriptsFirstSaveGives) {
    // RunProgram gives the programs no display: a window could not open.
    for (const std::string& exe : {Stereo, Mono}) {
        for (const std::vector<std::string>& scene : {std::vector<std::string>{}, std::vector<std::string>{Torus}}) {
            SCOPED_TRACE(exe + (scene.empty() ? " box scene" : " torus"));
            std::vector<std::string> args = {"--output", "first.png"};
            args.insert(args.end(), scene.begin(), scene.end());
            const IndexedPng first = Picture(exe, args, "first.png");
            EXPECT_EQ(first.width, 320);
            EXPECT_EQ(first.height, 200);
            ExpectSame(first, ScriptPicture(exe, "", scene));
        }
    }
    // The value may follow an equals sign, and the path may name another directory.
    std::string dir;
    const IndexedPng there = Picture(Mono, {"--output=@dir/sub.png"}, "sub.png", &dir);
    ExpectSame(there, ScriptPicture(Mono, ""));
}

TEST(BatchPictures, TurntableStepsTheAzimuthAroundFromTheFirstView) {
    for (const std::string& exe : {Stereo, Mono}) {
        SCOPED_TRACE(exe);
        std::string dir;
        // With the light kept on the object, as the arrow keys turn the view.
        const IndexedPng first =
            Picture(exe, {"--turntable", "4", "--turntable-light", "object", "--output", "turn.png"}, "turn-000.png", &dir);
        ExpectSame(first, ScriptPicture(exe, ""));
        // Frame k: the first view's azimuth plus k x 90 degrees, which 90 k presses of Left give too.
        std::vector<uint8_t> previous = first.pixels;
        for (int k = 1; k < 4; ++k) {
            SCOPED_TRACE(k);
            const IndexedPng frame = Read(dir + "/turn-00" + std::to_string(k) + ".png");
            ExpectSame(frame, ScriptPicture(exe, Repeat("key left\n", 90 * k)));
            EXPECT_NE(frame.pixels, previous);
            previous = frame.pixels;
        }
        const RunResult listing = RunProgram("/bin/ls", {dir}, "");
        EXPECT_EQ(listing.out, "turn-000.png\nturn-001.png\nturn-002.png\nturn-003.png\n");
    }
    // A step that is not a whole number of degrees: 120.
    std::string dir;
    Picture(Stereo, {"--output=t", "--turntable=3", "--turntable-light=object", Torus}, "t-000", &dir);
    ExpectSame(Read(dir + "/t-002"), ScriptPicture(Stereo, Repeat("key left\n", 240), {Torus}));
    // One frame is the first view under the numbered name.
    ExpectSame(Picture(Mono, {"--turntable=1", "--output=one.png"}, "one-000.png"), ScriptPicture(Mono, ""));
}

// The share of pixels on which two pictures differ.
double Differing(const IndexedPng& a, const IndexedPng& b) {
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
    return a.pixels.empty() ? 1.0 : static_cast<double>(differ) / a.pixels.size();
}

TEST(BatchPictures, ATurntableKeepsTheLightWhereTheEyeSeesIt) {
    // A ring standing about the up axis, sixteen segments around: a quarter turn shows it alike, and
    // so does every frame when the light turns with the view.
    const std::string dir = TempDirForTest();
    const std::string ring = WriteFileForTest(dir + "/ring.stl", BinaryStl("Ring", ::Torus(190, 65, 16, 8)));
    for (const std::string& exe : {Stereo, Mono}) {
        SCOPED_TRACE(exe);
        std::string viewerDir, objectDir;
        const IndexedPng first = Picture(exe, {"--turntable", "4", "--output", "v.png", ring}, "v-000.png", &viewerDir);
        Picture(exe, {"--turntable", "4", "--turntable-light", "object", "--output", "o.png", ring}, "o-000.png", &objectDir);
        ExpectSame(first, Read(objectDir + "/o-000.png"));
        for (int k = 1; k < 4; ++k) {
            SCOPED_TRACE(k);
            const std::string number = "-00" + std::to_string(k) + ".png";
            EXPECT_LT(Differing(Read(viewerDir + "/v" + number), first), 0.002);
            EXPECT_GT(Differing(Read(objectDir + "/o" + number), first), 0.02);
        }
    }
}

TEST(BatchPictures, NothingIsWrittenForAFileThatWasNotShown) {
    const std::string dir = TempDirForTest();
    const std::string broken = WriteFileForTest(dir + "/broken.obj", "v 0 0 0\nf 1 2 9\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--output", dir + "/a.png", dir + "/missing.obj"},
          std::vector<std::string>{"--output", dir + "/b.png", "--turntable", "3", broken}}) {
        const RunResult r = RunProgram(Stereo, args, "");
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_NE(r.err.find("velaro-stereo: " + args.back() + ": no picture was written (the file was not shown)\n"),
                  std::string::npos) << r.err;
    }
    const RunResult listing = RunProgram("/bin/ls", {dir}, "");
    EXPECT_EQ(listing.out, "broken.obj\n");
}

TEST(BatchPictures, EyeStepSetsTheStereoStrengthAtStart) {
    for (int step : {0, 3, -2}) {
        SCOPED_TRACE(step);
        const std::string keys = step >= 1 ? Repeat("key .\n", step - 1) : Repeat("key ,\n", 1 - step);
        const std::string option = "--eye-step=" + std::to_string(step);
        ExpectSame(Picture(Stereo, {option, "--output", "e.png", Torus}, "e.png"), ScriptPicture(Stereo, keys, {Torus}));
        ExpectSame(ScriptPicture(Stereo, "", {option, Torus}), ScriptPicture(Stereo, keys, {Torus}));
    }
    const RunResult mono = RunProgram(Mono, {"--eye-step", "2", "--output", "x.png"}, "");
    EXPECT_EQ(mono.exitCode, 2);
    const RunResult far = RunProgram(Stereo, {"--eye-step", "100", "--output", "x.png"}, "");
    EXPECT_EQ(far.exitCode, 2);
    EXPECT_NE(far.err.find("expected a whole number from -99 to 99"), std::string::npos) << far.err;
}

TEST(BatchPictures, TurntableNames) {
    struct Case {
        const char* path;
        int frame, frames;
        const char* name;
    } cases[] = {
        {"turn.png", 0, 36, "turn-000.png"},
        {"turn.png", 35, 36, "turn-035.png"},
        {"out/x.y.png", 999, 1000, "out/x.y-999.png"},
        {"out/x.y.png", 7, 1001, "out/x.y-0007.png"},  // as many digits as the last frame needs
        {"out/x.y.png", 1000, 1001, "out/x.y-1000.png"},
        {"noext", 2, 3, "noext-002"},
        {"dir.v2/noext", 2, 3, "dir.v2/noext-002"},
        {"dir/.png", 0, 1, "dir/.png-000"},
        {"/abs/a.b/c.PNG", 10, 3600, "/abs/a.b/c-0010.PNG"},
    };
    for (const Case& c : cases) EXPECT_EQ(TurntableFrameName(c.path, c.frame, c.frames), c.name) << c.path;
}

TEST(BatchPictures, UnwritablePictureEndsWithOneAndSaysWhy) {
    const std::string dir = TempDirForTest();
    const RunResult r = RunProgram(Stereo, {"--output", dir + "/missing/first.png"}, "\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "velaro-stereo: cannot save the picture as " + dir +
                         "/missing/first.png: No such file or directory\n");
}

// The saved picture as the window of --scale N shows the frame: N x (320 x 200) with square pixels,
// N x (320 x 240) with --crt-aspect (unit rows 240), each pixel the frame pixel under its centre
// (derived here independently of the programs' own mapping).
void ExpectScaledFrom(const IndexedPng& scaled, const IndexedPng& frame, int scale, int unitRows = 200) {
    ASSERT_EQ(scaled.width, 320 * scale);
    ASSERT_EQ(scaled.height, unitRows * scale);
    EXPECT_EQ(scaled.colourType, 3);
    EXPECT_EQ(scaled.palette, frame.palette);
    long wrong = 0;
    for (int y = 0; y < scaled.height; ++y)
        for (int x = 0; x < scaled.width; ++x) {
            const int column = (2 * x + 1) * 320 / (2 * scaled.width);
            const int row = (2 * y + 1) * 200 / (2 * scaled.height);
            wrong += scaled.pixels[static_cast<size_t>(y) * scaled.width + x] != frame.pixels[row * 320 + column];
        }
    EXPECT_EQ(wrong, 0);
}

TEST(BatchPictures, ScaleWritesThePictureAsTheWindowShowsIt) {
    for (const std::string& exe : {Stereo, Mono}) {
        SCOPED_TRACE(exe);
        const IndexedPng frame = ScriptPicture(exe, "mouse 40 20 1\n");
        for (int scale : {1, 2, 3}) {
            SCOPED_TRACE(scale);
            ExpectScaledFrom(ScriptPicture(exe, "mouse 40 20 1\n", {"--scale=" + std::to_string(scale)}), frame, scale);
        }
        std::string dir;
        const IndexedPng first = Picture(exe, {"--output", "a.png", "--scale", "2"}, "a.png", &dir);
        ExpectScaledFrom(first, ScriptPicture(exe, ""), 2);
        ExpectScaledFrom(Picture(exe, {"--output", "t.png", "--turntable=2", "--turntable-light=object", "--scale=4"}, "t-001.png"),
                         ScriptPicture(exe, Repeat("key left\n", 180)), 4);
        // The 4:3 look of the old monitors: each frame row 1.2 output rows.
        ExpectScaledFrom(ScriptPicture(exe, "mouse 40 20 1\n", {"--scale=3", "--crt-aspect"}), frame, 3, 240);
        ExpectScaledFrom(Picture(exe, {"--output", "c.png", "--scale", "2", "--crt-aspect"}, "c.png"),
                         ScriptPicture(exe, ""), 2, 240);
        // Without --scale the picture stays the frame itself, whatever the shape.
        EXPECT_EQ(Picture(exe, {"--output", "f.png", "--crt-aspect"}, "f.png").pixels, ScriptPicture(exe, "").pixels);
    }
}

TEST(BatchPictures, GlassesChangeOnlyThePalette) {
    const IndexedPng greenFirst = Picture(Stereo, {"--output=a.png"}, "a.png");
    const IndexedPng greenScript = ScriptPicture(Stereo, "mouse 100 50 2\nkey up\n");
    struct Case {
        const char* kind;
        bool green, blue;
    } cases[] = {{"red-green", true, false}, {"red-cyan", true, true}, {"red-blue", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (const auto& [seen, green] :
             {std::pair{Picture(Stereo, {"--glasses", c.kind, "--output=a.png"}, "a.png"), greenFirst},
              std::pair{ScriptPicture(Stereo, "mouse 100 50 2\nkey up\n", {"--glasses=" + std::string(c.kind)}),
                        greenScript}}) {
            EXPECT_EQ(seen.pixels, green.pixels);  // the checkerboard and every index stay
            ASSERT_EQ(seen.palette.size(), 768u);
            for (int i = 0; i < 256; ++i) {
                const uint8_t* s = seen.palette.data() + 3 * i;
                const uint8_t* g = green.palette.data() + 3 * i;
                if (i == 0 || i == 128 || std::string(c.kind) == "red-green") {
                    EXPECT_TRUE(std::equal(s, s + 3, g)) << "entry " << i;  // what is not a ramp, and red-green
                    continue;
                }
                if (i < 128) {
                    EXPECT_TRUE(s[1] == 0 && s[2] == 0 && s[0] <= g[0]) << i;  // red, at most as bright
                    continue;
                }
                // The right ramp in green, blue or both (its levels balanced against the red's).
                EXPECT_EQ(s[0], 0) << i;
                EXPECT_EQ(s[1] != 0, c.green) << i;
                EXPECT_EQ(s[2] != 0, c.blue) << i;
            }
        }
    }
}

}  // namespace
