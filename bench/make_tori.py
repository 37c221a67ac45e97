#!/usr/bin/env python3
"""A fine torus in each format the benchmarks compare: binary and ASCII STL, OBJ, binary PLY, glTF
(with its .bin) and GLB, the same AROUND x TUBE x 2 triangles in each.
Usage: bench/make_tori.py AROUND TUBE FOLDER [FORMAT...]   (formats: stl ascii.stl obj ply gltf glb)"""
import json
import math
import struct
import sys
from array import array


def torus(around, tube):
    """The vertices (x, y, z floats, flat) and the triangles (vertex numbers, flat), wound outward."""
    big, small = 1.0, 0.35
    points = array("f")
    for i in range(around):
        a = 2 * math.pi * i / around
        ca, sa = math.cos(a), math.sin(a)
        for j in range(tube):
            b = 2 * math.pi * j / tube
            r = big + small * math.cos(b)
            points.extend((r * ca, r * sa, small * math.sin(b)))
    faces = array("I")
    for i in range(around):
        i2 = (i + 1) % around
        for j in range(tube):
            j2 = (j + 1) % tube
            a, b, c, d = i * tube + j, i2 * tube + j, i2 * tube + j2, i * tube + j2
            faces.extend((a, b, c, a, c, d))
    return points, faces


def corners(points, faces):
    """The triangles' corners as coordinates, three floats each."""
    out = array("f")
    for v in faces:
        out.extend(points[3 * v:3 * v + 3])
    return out


def write_stl(path, points, faces):
    n = len(faces) // 3
    xyz = corners(points, faces)
    with open(path, "wb") as f:
        f.write(b"torus".ljust(80, b" ") + struct.pack("<I", n))
        record = struct.Struct("<12fH")
        for t in range(n):
            f.write(record.pack(0, 0, 0, *xyz[9 * t:9 * t + 9], 0))


def write_ascii_stl(path, points, faces):
    with open(path, "w") as f:
        f.write("solid torus\n")
        for t in range(len(faces) // 3):
            f.write("facet normal 0 0 0\n outer loop\n")
            for v in faces[3 * t:3 * t + 3]:
                f.write("  vertex %.7g %.7g %.7g\n" % (points[3 * v], points[3 * v + 1], points[3 * v + 2]))
            f.write(" endloop\nendfacet\n")
        f.write("endsolid torus\n")


def write_obj(path, points, faces):
    with open(path, "w") as f:
        for v in range(len(points) // 3):
            f.write("v %.7g %.7g %.7g\n" % (points[3 * v], points[3 * v + 1], points[3 * v + 2]))
        for t in range(len(faces) // 3):
            f.write("f %d %d %d\n" % (faces[3 * t] + 1, faces[3 * t + 1] + 1, faces[3 * t + 2] + 1))


def write_ply(path, points, faces):
    n = len(faces) // 3
    with open(path, "wb") as f:
        f.write(("ply\nformat binary_little_endian 1.0\nelement vertex %d\nproperty float x\nproperty float y\n"
                 "property float z\nelement face %d\nproperty list uchar int vertex_indices\nend_header\n"
                 % (len(points) // 3, n)).encode())
        f.write(points.tobytes())
        record = struct.Struct("<B3i")
        for t in range(n):
            f.write(record.pack(3, *faces[3 * t:3 * t + 3]))


def gltf_parts(points, faces, uri):
    """The glTF document and its binary buffer (positions, then indices)."""
    positions, indices = points.tobytes(), faces.tobytes()
    lows = [min(points[k::3]) for k in range(3)]
    highs = [max(points[k::3]) for k in range(3)]
    buffer = {"byteLength": len(positions) + len(indices)}
    if uri:
        buffer["uri"] = uri
    document = {
        "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "buffers": [buffer],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": len(positions), "target": 34962},
                        {"buffer": 0, "byteOffset": len(positions), "byteLength": len(indices), "target": 34963}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": len(points) // 3, "type": "VEC3",
                       "min": lows, "max": highs},
                      {"bufferView": 1, "componentType": 5125, "count": len(faces), "type": "SCALAR"}],
    }
    return document, positions + indices


def write_gltf(path, points, faces):
    bin_path = path[:-len(".gltf")] + ".bin"
    document, data = gltf_parts(points, faces, bin_path.rsplit("/", 1)[-1])
    with open(bin_path, "wb") as f:
        f.write(data)
    with open(path, "w") as f:
        json.dump(document, f)


def write_glb(path, points, faces):
    document, data = gltf_parts(points, faces, None)
    text = json.dumps(document).encode()
    text += b" " * (-len(text) % 4)
    data += b"\0" * (-len(data) % 4)
    with open(path, "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + 8 + len(data)))
        f.write(struct.pack("<I4s", len(text), b"JSON") + text)
        f.write(struct.pack("<I4s", len(data), b"BIN\0") + data)


WRITERS = {"stl": write_stl, "ascii.stl": write_ascii_stl, "obj": write_obj, "ply": write_ply,
           "gltf": write_gltf, "glb": write_glb}


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    around, tube, folder = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    formats = sys.argv[4:] or list(WRITERS)
    points, faces = torus(around, tube)
    for name in formats:
        WRITERS[name]("%s/torus.%s" % (folder, name), points, faces)


if __name__ == "__main__":
    main()
