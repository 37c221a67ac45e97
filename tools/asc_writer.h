// Writes text in the 3D Studio ASCII export form: objects, lights, cameras, CR LF line ends and the
// exporter's printed-page layout. Used by the sample generator and the reader's benchmark.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct AscPoint {
    double x, y, z;
};
struct AscTriangle {
    int a, b, c;  // 0-based vertex numbers within the object
};
struct AscMesh {
    std::vector<AscPoint> vertices;
    std::vector<AscTriangle> faces;
};

// How vertex lines are written.
enum class AscLabels {
    Joined,  // 'X:-1.013187' with six decimals, as the modeller writes them itself
    Spaced,  // 'X: -2500' with trailing zeros removed, as older exports do
};

class AscWriter {
public:
    // paged: 66-line pages, line 63 of each holding the page footer, the last page padded.
    explicit AscWriter(bool paged) : paged_(paged) {}

    void Line(const std::string& text) {
        text_ += text;
        text_ += "\r\n";
        if (paged_ && ++lineOnPage_ == ContentLines) Footer();
    }

    void AmbientLight() {
        Line("Ambient light color: Red=0.3 Green=0.3 Blue=0.3");
        Line("");
    }

    void DirectLight(const std::string& name, const AscPoint& p) {
        Line("Named object: \"" + name + "\"");
        Line("Direct light");
        Line("Position:  X:" + Trimmed(p.x) + " Y:" + Trimmed(p.y) + " Z:" + Trimmed(p.z));
        Line("Light color: Red=1 Green=1 Blue=1");
        Line("");
    }

    void Camera(const std::string& name, const AscPoint& p, const AscPoint& target) {
        Line("Named object: \"" + name + "\"");
        Line("Camera (50.000004mm)");
        Line("Position:  X:" + Trimmed(p.x) + " Y:" + Trimmed(p.y) + " Z:" + Trimmed(p.z));
        Line("Target:  X:" + Trimmed(target.x) + " Y:" + Trimmed(target.y) + " Z:" + Trimmed(target.z));
        Line("Bank angle: 0 degrees");
        Line("");
    }

    // material: written after every face as Material:"..." unless empty.
    void Object(const std::string& name, const AscMesh& mesh, AscLabels labels, const std::string& material) {
        Line("Named object: \"" + name + "\"");
        Line("Tri-mesh, Vertices: " + std::to_string(mesh.vertices.size()) +
             "     Faces: " + std::to_string(mesh.faces.size()));
        Line("Vertex list:");
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const AscPoint& v = mesh.vertices[i];
            const std::string head = "Vertex " + std::to_string(i) + ":  ";
            if (labels == AscLabels::Joined)
                Line(head + "X:" + Fixed(v.x) + "     Y:" + Fixed(v.y) + "     Z:" + Fixed(v.z));
            else
                Line(head + "X: " + Trimmed(v.x) + "     Y: " + Trimmed(v.y) + "     Z: " + Trimmed(v.z));
        }
        Line("Face list:");
        for (size_t i = 0; i < mesh.faces.size(); ++i) {
            const AscTriangle& f = mesh.faces[i];
            Line("Face " + std::to_string(i) + ":    A:" + std::to_string(f.a) + " B:" + std::to_string(f.b) +
                 " C:" + std::to_string(f.c) + " AB:1 BC:1 CA:1");
            if (!material.empty()) Line("Material:\"" + material + "\"");
            Line("Smoothing:  1");
        }
        Line("");
    }

    // The whole text; a paged file ends with its last page filled up.
    std::string Finish() {
        if (paged_ && lineOnPage_ > 0)
            while (lineOnPage_ != 0) Line("");
        return text_;
    }

    static std::string Fixed(double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", v);
        return text;
    }

    // Six decimals with trailing zeros (and a bare point) removed: '-2500', '0.25', '-0'.
    static std::string Trimmed(double v) {
        std::string text = Fixed(v);
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        return text;
    }

private:
    static constexpr int ContentLines = 61;  // then a blank line, the footer and three blank lines

    void Footer() {
        text_ += "\r\n                                     Page " + std::to_string(++page_) + "\r\n\r\n\r\n\r\n";
        lineOnPage_ = 0;
    }

    bool paged_;
    std::string text_;
    int lineOnPage_ = 0;
    int page_ = 0;
};
