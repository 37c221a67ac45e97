// Generates the sample meshes shipped in samples/: a torus, an icosphere and a scene of several
// objects with a light and a camera, in the 3D Studio ASCII export form, and the same torus (its
// coordinates on a grid of 1/64) as OBJ, binary and ASCII STL, binary PLY and binary 3DS, each in
// its format's axes (y up in OBJ and PLY, z up in STL and 3DS), so that all stand alike.
//   make_samples DIR          writes the samples into DIR
//   make_samples --check DIR  exits 1 unless the files in DIR are exactly what it would write
//   make_samples --torus-stl AROUND TUBE FILE
//                             writes a finer torus of 2 x AROUND x TUBE triangles as a binary STL
//   make_samples --torus FORMAT AROUND TUBE FILE
//                             the same torus in FORMAT: stl, ascii-stl, obj, ply, ascii-ply,
//                             big-endian-ply, gltf, gltf-bin (its buffer in a .bin file beside
//                             it, named as FILE without its extension) or glb
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/asc_writer.h"
#include "tools/mesh_formats.h"
#include "tools/sample_shapes.h"

namespace {

struct Sample {
    const char* file;
    std::string text;
};

// One object, the book style: joined labels, a material and a smoothing line after every face.
std::string TorusFile() {
    AscWriter out(true);
    out.AmbientLight();
    out.Object("Torus01", Upright(Torus(190, 65, 32, 16), 50), AscLabels::Joined, "r200g120b40a0");
    return out.Finish();
}

// One object, the older style: labels followed by a blank, numbers without trailing zeros.
std::string IcosphereFile() {
    AscWriter out(true);
    out.AmbientLight();
    out.Object("Icosphere", Icosphere(200, 3), AscLabels::Spaced, "");
    return out.Finish();
}

// Several objects with a light and a camera between them, as whole scenes are exported.
std::string SceneFile() {
    AscWriter out(true);
    out.AmbientLight();
    out.DirectLight("Light01", {-600, -900, 1200});
    const double tilt = 30;
    out.Object("Ground", Upright(Ground(220, 8, 0), tilt), AscLabels::Spaced, "GREY MATTE");
    out.Object("Box01", Upright(Box({-170, -170, 0}, {-65, -65, 105}), tilt), AscLabels::Spaced, "RED PLASTIC");
    out.Camera("Camera01", {1400, 0, 500}, {0, 0, 0});
    out.Object("Box02", Upright(Box({80, -180, 0}, {150, -110, 195}), tilt), AscLabels::Joined, "BLUE PLASTIC");
    out.Object("Pyramid", Upright(Pyramid({105, 105, 0}, 78, 156), tilt), AscLabels::Joined, "");
    out.Object("Ring", Upright(Torus(65, 21, 16, 8, {-115, 115, 52}), tilt), AscLabels::Spaced, "GOLD");
    return out.Finish();
}

std::vector<Sample> Samples() {
    const AscMesh torus = SampleTorusOnGrid();
    const AscMesh yUp = InYUpAxes(torus), zUp = InZUpAxes(torus);
    return {{"torus.asc", TorusFile()},
            {"icosphere.asc", IcosphereFile()},
            {"scene.asc", SceneFile()},
            {"torus.obj", ObjText("Torus01", yUp)},
            {"torus.stl", BinaryStl("Torus01", zUp)},
            {"torus-ascii.stl", AsciiStl("Torus01", zUp)},
            {"torus.ply", BinaryPly("Torus01", yUp)},
            {"torus.3ds", Binary3ds("Torus01", zUp)}};
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--torus-stl") {
        const int around = std::atoi(argv[2]), tube = std::atoi(argv[3]);
        if (around < 3 || tube < 3 || around > 100000 || tube > 100000) {
            std::fprintf(stderr, "make_samples: AROUND and TUBE must lie between 3 and 100000\n");
            return 2;
        }
        const AscMesh torus = InZUpAxes(FineTorus(around, tube));
        if (!WriteFile(argv[4], BinaryStl("FineTorus", torus))) {
            std::fprintf(stderr, "cannot write %s\n", argv[4]);
            return 1;
        }
        std::printf("%s: %zu triangles\n", argv[4], torus.faces.size());
        return 0;
    }
    if (argc == 6 && std::string(argv[1]) == "--torus") {
        const std::string format = argv[2];
        const int around = std::atoi(argv[3]), tube = std::atoi(argv[4]);
        if (around < 3 || tube < 3 || around > 100000 || tube > 100000) {
            std::fprintf(stderr, "make_samples: AROUND and TUBE must lie between 3 and 100000\n");
            return 2;
        }
        const AscMesh torus = FineTorus(around, tube);
        std::string bytes;
        if (format == "stl") bytes = BinaryStl("FineTorus", InZUpAxes(torus));
        else if (format == "ascii-stl") bytes = AsciiStl("FineTorus", InZUpAxes(torus));
        else if (format == "obj") bytes = ObjText("FineTorus", InYUpAxes(torus));
        else if (format == "ply") bytes = BinaryPly("FineTorus", InYUpAxes(torus));
        else if (format == "ascii-ply") bytes = AsciiPly("FineTorus", InYUpAxes(torus));
        else if (format == "big-endian-ply") bytes = BigEndianPly("FineTorus", InYUpAxes(torus));
        else if (format == "gltf") bytes = GltfText("FineTorus", InYUpAxes(torus));
        else if (format == "glb") bytes = Glb("FineTorus", InYUpAxes(torus));
        else if (format == "gltf-bin") {
            const std::string file = argv[5];
            const size_t slash = file.find_last_of('/'), dot = file.find_last_of('.');
            const std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? file : file.substr(0, dot);
            const std::string binFile = stem + ".bin";
            bytes = GltfText("FineTorus", InYUpAxes(torus));
            const std::string bin = mesh_formats::TakeBuffer(bytes, binFile.substr(binFile.find_last_of('/') + 1));
            if (!WriteFile(binFile, bin)) {
                std::fprintf(stderr, "cannot write %s\n", binFile.c_str());
                return 1;
            }
        } else {
            std::fprintf(stderr, "make_samples: FORMAT is one of stl ascii-stl obj ply ascii-ply big-endian-ply gltf gltf-bin glb\n");
            return 2;
        }
        if (!WriteFile(argv[5], bytes)) {
            std::fprintf(stderr, "cannot write %s\n", argv[5]);
            return 1;
        }
        std::printf("%s: %zu triangles\n", argv[5], torus.faces.size());
        return 0;
    }
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: make_samples DIR | make_samples --check DIR | make_samples --torus-stl AROUND TUBE FILE | make_samples --torus FORMAT AROUND TUBE FILE\n");
        return 2;
    }
    const std::string dir = argv[argc - 1];
    int status = 0;
    for (const Sample& sample : Samples()) {
        const std::string path = dir + "/" + sample.file;
        if (check) {
            std::string bytes;
            if (!ReadFile(path, bytes) || bytes != sample.text) {
                std::fprintf(stderr, "%s is missing or out of date; run make_samples %s\n", path.c_str(),
                             dir.c_str());
                status = 1;
            }
            continue;
        }
        if (!WriteFile(path, sample.text)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), sample.text.size());
    }
    return status;
}
