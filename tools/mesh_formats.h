// Writes a mesh in other formats than the 3D Studio ASCII one: Wavefront OBJ, binary and ASCII STL,
// binary PLY and binary 3D Studio (.3ds, the chunks written here). Used by the sample generator,
// the tests and the benchmarks. Coordinates are written exactly (as singles, or in decimal with
// enough digits for a single), so every format carries the same numbers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/asc_writer.h"

namespace mesh_formats {

inline void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
inline void PutFloat(std::string& out, double value) {
    const float f = static_cast<float>(value);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Put32(out, bits);
}
inline std::string Decimal(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}
inline AscPoint Normal(const AscMesh& mesh, const AscTriangle& f) {
    const AscPoint& a = mesh.vertices[f.a];
    const AscPoint& b = mesh.vertices[f.b];
    const AscPoint& c = mesh.vertices[f.c];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    AscPoint n{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length > 0) n = {n.x / length, n.y / length, n.z / length};
    return n;
}
// A chunk of the 3D Studio binary format: id, length of the whole chunk, contents.
inline std::string Chunk(uint32_t id, const std::string& contents) {
    std::string out;
    Put16(out, id);
    Put32(out, static_cast<uint32_t>(6 + contents.size()));
    return out + contents;
}

}  // namespace mesh_formats

// The mesh, as the viewer shows it (its first view draws -z upward and looks from +x), in the axes
// of the y-up formats (OBJ, PLY, glTF...: up +y, front +z) or of the z-up ones (STL, 3DS: up +z,
// front -y). The viewer turns them back exactly.
inline AscMesh InYUpAxes(AscMesh mesh) {
    for (AscPoint& v : mesh.vertices) v = AscPoint{-v.y, -v.z, v.x};
    return mesh;
}
inline AscMesh InZUpAxes(AscMesh mesh) {
    for (AscPoint& v : mesh.vertices) v = AscPoint{-v.y, -v.x, -v.z};
    return mesh;
}

inline std::string ObjText(const std::string& name, const AscMesh& mesh) {
    using mesh_formats::Decimal;
    std::string out = "# " + name + "\no " + name + "\n";
    for (const AscPoint& v : mesh.vertices) out += "v " + Decimal(v.x) + " " + Decimal(v.y) + " " + Decimal(v.z) + "\n";
    for (const AscTriangle& f : mesh.faces)
        out += "f " + std::to_string(f.a + 1) + " " + std::to_string(f.b + 1) + " " + std::to_string(f.c + 1) + "\n";
    return out;
}

inline std::string BinaryStl(const std::string& name, const AscMesh& mesh) {
    using namespace mesh_formats;
    std::string out = "binary STL: " + name;
    out.resize(80, ' ');
    Put32(out, static_cast<uint32_t>(mesh.faces.size()));
    out.reserve(84 + 50 * mesh.faces.size());
    for (const AscTriangle& f : mesh.faces) {
        const AscPoint n = Normal(mesh, f);
        for (double c : {n.x, n.y, n.z}) PutFloat(out, c);
        for (int corner : {f.a, f.b, f.c})
            for (double c : {mesh.vertices[corner].x, mesh.vertices[corner].y, mesh.vertices[corner].z}) PutFloat(out, c);
        Put16(out, 0);
    }
    return out;
}

inline std::string AsciiStl(const std::string& name, const AscMesh& mesh) {
    using mesh_formats::Decimal;
    std::string out = "solid " + name + "\n";
    for (const AscTriangle& f : mesh.faces) {
        const AscPoint n = mesh_formats::Normal(mesh, f);
        out += "  facet normal " + Decimal(n.x) + " " + Decimal(n.y) + " " + Decimal(n.z) + "\n    outer loop\n";
        for (int corner : {f.a, f.b, f.c}) {
            const AscPoint& v = mesh.vertices[corner];
            out += "      vertex " + Decimal(v.x) + " " + Decimal(v.y) + " " + Decimal(v.z) + "\n";
        }
        out += "    endloop\n  endfacet\n";
    }
    return out + "endsolid " + name + "\n";
}

inline std::string BinaryPly(const std::string& name, const AscMesh& mesh) {
    using namespace mesh_formats;
    std::string out = "ply\nformat binary_little_endian 1.0\ncomment " + name + "\nelement vertex " +
                      std::to_string(mesh.vertices.size()) +
                      "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                      std::to_string(mesh.faces.size()) + "\nproperty list uchar int vertex_indices\nend_header\n";
    for (const AscPoint& v : mesh.vertices)
        for (double c : {v.x, v.y, v.z}) PutFloat(out, c);
    for (const AscTriangle& f : mesh.faces) {
        out += static_cast<char>(3);
        for (int corner : {f.a, f.b, f.c}) Put32(out, static_cast<uint32_t>(corner));
    }
    return out;
}

// A PLY of the same numbers in text (floats written exactly, as the other text formats write them).
inline std::string AsciiPly(const std::string& name, const AscMesh& mesh) {
    using mesh_formats::Decimal;
    std::string out = "ply\nformat ascii 1.0\ncomment " + name + "\nelement vertex " + std::to_string(mesh.vertices.size()) +
                      "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                      std::to_string(mesh.faces.size()) + "\nproperty list uchar int vertex_indices\nend_header\n";
    for (const AscPoint& v : mesh.vertices) out += Decimal(v.x) + " " + Decimal(v.y) + " " + Decimal(v.z) + "\n";
    for (const AscTriangle& f : mesh.faces)
        out += "3 " + std::to_string(f.a) + " " + std::to_string(f.b) + " " + std::to_string(f.c) + "\n";
    return out;
}

// The binary PLY in big-endian order, its corners as unsigned shorts when they fit (other scalar
// types than the little-endian one's).
inline std::string BigEndianPly(const std::string& name, const AscMesh& mesh) {
    const bool shortIndices = mesh.vertices.size() <= 65536;
    std::string out = "ply\nformat binary_big_endian 1.0\ncomment " + name + "\nelement vertex " +
                      std::to_string(mesh.vertices.size()) +
                      "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                      std::to_string(mesh.faces.size()) + "\nproperty list uchar " +
                      (shortIndices ? "ushort" : "uint") + " vertex_indices\nend_header\n";
    const auto put = [&out](uint32_t v, int bytes) {
        for (int b = bytes - 1; b >= 0; --b) out += static_cast<char>((v >> (8 * b)) & 0xFF);
    };
    for (const AscPoint& v : mesh.vertices)
        for (double c : {v.x, v.y, v.z}) {
            const float f = static_cast<float>(c);
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            put(bits, 4);
        }
    for (const AscTriangle& f : mesh.faces) {
        out += static_cast<char>(3);
        for (int corner : {f.a, f.b, f.c}) put(static_cast<uint32_t>(corner), shortIndices ? 2 : 4);
    }
    return out;
}

// The chunks: main (4D4D) > version (0002), editor (3D3D) > object (4000, its name) > triangle mesh
// (4100) > vertex list (4110) and face list (4120, three corners and a flags word per face).
inline std::string Binary3ds(const std::string& name, const AscMesh& mesh) {
    using namespace mesh_formats;
    std::string vertices;
    Put16(vertices, static_cast<uint32_t>(mesh.vertices.size()));
    for (const AscPoint& v : mesh.vertices)
        for (double c : {v.x, v.y, v.z}) PutFloat(vertices, c);
    std::string faces;
    Put16(faces, static_cast<uint32_t>(mesh.faces.size()));
    for (const AscTriangle& f : mesh.faces) {
        for (int corner : {f.a, f.b, f.c}) Put16(faces, static_cast<uint32_t>(corner));
        Put16(faces, 7);  // all three edges visible
    }
    std::string version;
    Put32(version, 3);
    const std::string trimesh = Chunk(0x4100, Chunk(0x4110, vertices) + Chunk(0x4120, faces));
    const std::string object = Chunk(0x4000, name + std::string(1, '\0') + trimesh);
    return Chunk(0x4D4D, Chunk(0x0002, version) + Chunk(0x3D3D, object));
}

namespace mesh_formats {

inline std::string Base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

}  // namespace mesh_formats

// A glTF 2.0 file of one mesh placed by one node with the given scale (-1 on an axis mirrors it),
// its positions and corners in a buffer written into the file.
inline std::string GltfText(const std::string& name, const AscMesh& mesh, AscPoint scale = {1, 1, 1}) {
    using namespace mesh_formats;
    std::string buffer;
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const AscPoint& v : mesh.vertices) {
        const double c[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) {
            PutFloat(buffer, c[k]);
            lo[k] = std::fmin(lo[k], static_cast<float>(c[k]));
            hi[k] = std::fmax(hi[k], static_cast<float>(c[k]));
        }
    }
    const size_t positionBytes = buffer.size();
    for (const AscTriangle& f : mesh.faces)
        for (int corner : {f.a, f.b, f.c}) Put32(buffer, static_cast<uint32_t>(corner));
    const auto list = [](const double* v) {
        return "[" + Decimal(v[0]) + "," + Decimal(v[1]) + "," + Decimal(v[2]) + "]";
    };
    const double s[3] = {scale.x, scale.y, scale.z};
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
           "\"nodes\":[{\"name\":\"" + name + "\",\"mesh\":0,\"scale\":" + list(s) + "}],"
           "\"meshes\":[{\"name\":\"" + name + "\",\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1}]}],"
           "\"buffers\":[{\"byteLength\":" + std::to_string(buffer.size()) +
           ",\"uri\":\"data:application/octet-stream;base64," + Base64(buffer) + "\"}],"
           "\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":" + std::to_string(positionBytes) +
           "},{\"buffer\":0,\"byteOffset\":" + std::to_string(positionBytes) + ",\"byteLength\":" +
           std::to_string(buffer.size() - positionBytes) + "}],"
           "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":" + std::to_string(mesh.vertices.size()) +
           ",\"type\":\"VEC3\"" +
           (std::isfinite(lo[0] + lo[1] + lo[2] + hi[0] + hi[1] + hi[2]) ? ",\"min\":" + list(lo) + ",\"max\":" + list(hi) : "") +
           "},"
           "{\"bufferView\":1,\"componentType\":5125,\"count\":" + std::to_string(3 * mesh.faces.size()) +
           ",\"type\":\"SCALAR\"}]}\n";
}

namespace mesh_formats {

// Takes the buffer out of a glTF file's JSON: its data URI decoded into the returned bytes, and in
// the JSON the URI `uri` in its place (none when empty, as in a GLB, whose buffer is its chunk).
inline std::string TakeBuffer(std::string& json, const std::string& uri) {
    const std::string uriStart = ",\"uri\":\"data:application/octet-stream;base64,";
    const size_t at = json.find(uriStart);
    const size_t end = json.find('"', at + uriStart.size());
    const std::string encoded = json.substr(at + uriStart.size(), end - at - uriStart.size());
    json.replace(at, end + 1 - at, uri.empty() ? std::string() : ",\"uri\":\"" + uri + "\"");
    std::string bin;
    const auto digit = [](char c) -> uint32_t {
        return c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26 : c >= '0' && c <= '9' ? c - '0' + 52 : c == '+' ? 62 : 63;
    };
    for (size_t i = 0; i + 3 < encoded.size(); i += 4) {
        const uint32_t v = digit(encoded[i]) << 18 | digit(encoded[i + 1]) << 12 |
                           (encoded[i + 2] == '=' ? 0 : digit(encoded[i + 2]) << 6) | (encoded[i + 3] == '=' ? 0 : digit(encoded[i + 3]));
        bin += static_cast<char>(v >> 16);
        if (encoded[i + 2] != '=') bin += static_cast<char>((v >> 8) & 0xFF);
        if (encoded[i + 3] != '=') bin += static_cast<char>(v & 0xFF);
    }
    return bin;
}

}  // namespace mesh_formats

// The glTF file's binary form (GLB): its JSON (the buffer without a URI) and the buffer as chunks.
inline std::string Glb(const std::string& name, const AscMesh& mesh) {
    using namespace mesh_formats;
    std::string json = GltfText(name, mesh);
    std::string bin = TakeBuffer(json, "");
    while (json.size() % 4 != 0) json += ' ';
    while (bin.size() % 4 != 0) bin += '\0';
    std::string out = "glTF";
    Put32(out, 2);
    Put32(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    Put32(out, static_cast<uint32_t>(json.size()));
    out += "JSON";
    out += json;
    Put32(out, static_cast<uint32_t>(bin.size()));
    out += std::string("BIN\0", 4);
    return out + bin;
}
