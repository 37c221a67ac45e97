# The models the page's checks open through the importer, written from the torus of samples/torus.obj:
# a binary glTF, a glTF with its buffer in a .bin beside it, and an OBJ with its material library.
import json
import os
import struct


def torus(root):
    """The vertices and the triangles (0-based) of samples/torus.obj."""
    vertices, faces = [], []
    with open(os.path.join(root, "samples", "torus.obj")) as f:
        for line in f:
            parts = line.split()
            if parts[:1] == ["v"]:
                vertices.append(tuple(float(p) for p in parts[1:4]))
            elif parts[:1] == ["f"]:
                faces.append(tuple(int(p.split("/")[0]) - 1 for p in parts[1:4]))
    return vertices, faces


def gltf_parts(vertices, faces, uri):
    """The glTF document and its buffer: one mesh of indexed triangles."""
    positions = b"".join(struct.pack("<3f", *v) for v in vertices)
    indices = b"".join(struct.pack("<3I", *f) for f in faces)
    buffer = positions + indices
    low = [min(v[k] for v in vertices) for k in range(3)]
    high = [max(v[k] for v in vertices) for k in range(3)]
    document = {
        "asset": {"version": "2.0"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0, "name": "Torus01"}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "mode": 4}]}],
        "buffers": [dict({"byteLength": len(buffer)}, **({"uri": uri} if uri else {}))],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": len(positions), "target": 34962},
                        {"buffer": 0, "byteOffset": len(positions), "byteLength": len(indices), "target": 34963}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": len(vertices), "type": "VEC3",
                       "min": low, "max": high},
                      {"bufferView": 1, "componentType": 5125, "count": 3 * len(faces), "type": "SCALAR"}],
    }
    return json.dumps(document).encode(), buffer


def write_glb(path, vertices, faces):
    document, buffer = gltf_parts(vertices, faces, None)
    document += b" " * (-len(document) % 4)
    buffer += b"\0" * (-len(buffer) % 4)
    body = struct.pack("<I4s", len(document), b"JSON") + document + struct.pack("<I4s", len(buffer), b"BIN\0") + buffer
    with open(path, "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)


def write_models(root, folder):
    """Writes the models into folder; returns {check name: [files dropped together]}, the model first."""
    vertices, faces = torus(root)
    write_glb(os.path.join(folder, "torus.glb"), vertices, faces)
    document, buffer = gltf_parts(vertices, faces, "torus-buffer.bin")
    with open(os.path.join(folder, "torus-split.gltf"), "wb") as f:
        f.write(document)
    with open(os.path.join(folder, "torus-buffer.bin"), "wb") as f:
        f.write(buffer)
    with open(os.path.join(folder, "torus-coloured.obj"), "w") as f:
        f.write("mtllib torus-colours.mtl\no Torus01\nusemtl copper\n")
        f.writelines("v %r %r %r\n" % v for v in vertices)
        f.writelines("f %d %d %d\n" % tuple(i + 1 for i in face) for face in faces)
    with open(os.path.join(folder, "torus-colours.mtl"), "w") as f:
        f.write("newmtl copper\nKd 0.8 0.5 0.2\n")
    return {"glb": ["torus.glb"], "gltf-and-bin": ["torus-split.gltf", "torus-buffer.bin"],
            "obj-and-mtl": ["torus-coloured.obj", "torus-colours.mtl"]}
