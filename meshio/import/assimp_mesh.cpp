// Import through assimp: progress on the console, the scene's meshes welded, node placements applied.
#include "meshio/import/assimp_mesh.h"

#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstdint>
#include <memory>
#include <new>

#include "meshio/import/assimp_io.h"
#include "mesh/sound_coordinates.h"
#include "mesh/weld.h"
#include "mesh/winding.h"

static_assert(sizeof(aiVector3D) == 3 * sizeof(float), "positions are handed over as three singles");

namespace {

// Hands the importer's progress on.
class Progress final : public Assimp::ProgressHandler {
public:
    explicit Progress(const std::function<void(float)>& report) : report_(report) {}
    bool Update(float done) override {
        if (report_ && done >= 0.0f) report_(done > 1.0f ? 1.0f : done);  // a negative value means "unknown"
        return true;
    }

private:
    std::function<void(float)> report_;
};

bool AllDigits(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The name shown for a mesh: its own (unless the importer numbered it), else its node's (unless
// the importer made the node up), in capitals, at most 25 characters.
std::string ObjectName(std::string name, const aiNode* node) {
    if (AllDigits(name) && node != nullptr) {
        const std::string nodeName = node->mName.C_Str();
        if (!nodeName.empty() && nodeName[0] != '<') name = nodeName;
    }
    return ShownMeshName(name);
}

// The placement the walk starts from. The importer turns 3D Studio scenes from their z-up axes to
// y-up ones at the root; that turn is undone, so that a .3ds file shows its coordinates as they
// are, as its ASCII export does in the other reader.
aiMatrix4x4 StartPlacement(const aiScene* scene) {
    const aiNode* root = scene->mRootNode;
    if (root == nullptr || std::string(root->mName.C_Str()) != "<3DSDummyRoot>") return aiMatrix4x4();
    const aiMatrix4x4 zUpToYUp(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    return aiMatrix4x4(zUpToYUp).Transpose();  // a rotation: its inverse
}

// What the walk over a file met besides its triangles.
struct Findings {
    OtherPrimitives others;
    bool unsound = false;  // a coordinate that is not finite or too large
};

// The triangles of mesh (points and lines are counted and left out), welded. Frees the mesh's arrays.
ImportedMesh Convert(aiMesh* mesh, size_t& badFaces, Findings& findings) {
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(mesh->mNumFaces) * 3);
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (face.mIndices == nullptr) continue;
        if (face.mNumIndices == 1) ++findings.others.points;
        if (face.mNumIndices == 2) ++findings.others.lines;
        if (face.mNumIndices != 3) continue;
        indices.insert(indices.end(), face.mIndices, face.mIndices + 3);
    }
    // A point cloud may come as vertices without any face.
    if (mesh->mNumFaces == 0 && mesh->mVertices != nullptr) findings.others.points += mesh->mNumVertices;
    // The importer's faces (an array of corners each) are copied: freed before the weld needs its room.
    delete[] mesh->mFaces;
    mesh->mFaces = nullptr;
    mesh->mNumFaces = 0;
    ImportedMesh out;
    out.name = mesh->mName.C_Str();
    const float* positions = mesh->mVertices == nullptr ? nullptr : &mesh->mVertices[0].x;
    if (!SoundCorners(positions, mesh->mNumVertices, indices)) findings.unsound = true;
    const size_t triangles = indices.size() / 3;
    const size_t bad = WeldTriangles(positions, positions == nullptr ? 0 : mesh->mNumVertices, indices, out);
    badFaces += bad;
    // The weld drops the triangles with two corners in one place: faces without area, counted as such.
    findings.others.faces += triangles - bad - out.FaceTotal();
    findings.others.facesWithoutArea += triangles - bad - out.FaceTotal();
    return out;
}

// Moves the mesh where the placement puts it; false when a placed coordinate is not sound.
bool Place(ImportedMesh& mesh, const aiMatrix4x4& m) {
    bool sound = true;
    for (size_t v = 0; v < mesh.VertexTotal(); ++v) {
        float* p = &mesh.positions[3 * v];
        const aiVector3D placed = m * aiVector3D(p[0], p[1], p[2]);
        p[0] = placed.x;
        p[1] = placed.y;
        p[2] = placed.z;
        sound = sound && SoundPoint(p);
    }
    return sound;
}

struct SceneWalk {
    const aiScene* scene;
    std::vector<ImportedMesh>& converted;  // one per mesh of the scene, unplaced
    std::vector<unsigned>& usesLeft;       // placements of each mesh not yet made
    std::vector<ImportedMesh>& out;
    Findings& findings;
    unsigned depth = 0;

    void Visit(const aiNode* node, const aiMatrix4x4& parent) {
        if (node == nullptr || depth > 1000) return;  // a node tree that deep is not a scene
        const aiMatrix4x4 placement = parent * node->mTransformation;
        for (unsigned i = 0; i < node->mNumMeshes; ++i) {
            const unsigned index = node->mMeshes[i];
            if (index >= scene->mNumMeshes || converted[index].indices.empty()) continue;
            // The last placement of a mesh takes its arrays; earlier ones copy them.
            ImportedMesh mesh = --usesLeft[index] == 0 ? std::move(converted[index]) : converted[index];
            mesh.name = ObjectName(mesh.name, node);
            if (!placement.IsIdentity() && !Place(mesh, placement)) findings.unsound = true;
            // A mirror turns the side each face shows: the winding follows it.
            if (placement.Determinant() < 0) ReverseWinding(mesh);
            out.push_back(std::move(mesh));
        }
        ++depth;
        for (unsigned c = 0; c < node->mNumChildren; ++c) Visit(node->mChildren[c], placement);
        --depth;
    }
};

void CountUses(const aiScene* scene, const aiNode* node, std::vector<unsigned>& uses, unsigned depth) {
    if (node == nullptr || depth > 1000) return;
    for (unsigned i = 0; i < node->mNumMeshes; ++i)
        if (node->mMeshes[i] < scene->mNumMeshes) ++uses[node->mMeshes[i]];
    for (unsigned c = 0; c < node->mNumChildren; ++c) CountUses(scene, node->mChildren[c], uses, depth + 1);
}

void TakeMeshes(aiScene* scene, std::vector<ImportedMesh>& meshes, size_t& badFaces, Findings& findings) {
    std::vector<unsigned> uses(scene->mNumMeshes, 0);
    CountUses(scene, scene->mRootNode, uses, 0);
    std::vector<ImportedMesh> converted(scene->mNumMeshes);
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        if (scene->mMeshes[i] == nullptr) continue;
        converted[i] = Convert(scene->mMeshes[i], badFaces, findings);
        // The importer's copy is no longer needed: free it before the next mesh is welded.
        delete scene->mMeshes[i];
        scene->mMeshes[i] = nullptr;
    }
    SceneWalk walk{scene, converted, uses, meshes, findings};
    walk.Visit(scene->mRootNode, StartPlacement(scene));
    // Meshes that no node places stand where the file puts them.
    for (unsigned i = 0; i < scene->mNumMeshes; ++i)
        if (uses[i] == 0 && !converted[i].indices.empty()) {
            converted[i].name = ObjectName(converted[i].name, nullptr);
            meshes.push_back(std::move(converted[i]));
        }
}

// The up axis the file states, when its format may name one; else File.
UpAxis StatedUpAxis(const aiScene* scene, const FileToRead& file) {
    int32_t axis = -1, sign = 1;
    if (file.fileNamesUp && scene->mMetaData != nullptr && scene->mMetaData->Get("UpAxis", axis) && axis >= 0 &&
        axis <= 2) {
        scene->mMetaData->Get("UpAxisSign", sign);
        const UpAxis plus[3] = {UpAxis::PlusX, UpAxis::PlusY, UpAxis::PlusZ};
        const UpAxis minus[3] = {UpAxis::MinusX, UpAxis::MinusY, UpAxis::MinusZ};
        return sign < 0 ? minus[axis] : plus[axis];
    }
    return UpAxis::File;
}

}  // namespace

bool ReadImportedFile(const FileToRead& file, const ReaderCalls& calls, ImportResult& result) {
    const std::string& name = file.name;
    std::vector<ImportedMesh>& meshes = result.meshes;
    std::string& reason = result.reason;
    meshes.clear();
    result.badFaces = 0;
    result.ioError.clear();
    result.others = OtherPrimitives();
    result.fileUp = UpAxis::File;
    try {
        Assimp::Importer importer;
        importer.SetProgressHandler(new Progress(calls.progress));  // the importer owns both
        ImportFiles* files = calls.refused ? new ImportFiles(name, calls.refused) : new ImportFiles();
        importer.SetIOHandler(files);
        const aiScene* read = importer.ReadFile(name, aiProcess_Triangulate);
        if (!files->Failure().empty()) {
            result.ioError = files->Failure();
            reason = "input/output error: " + result.ioError;
            return false;
        }
        if (read == nullptr) {
            reason = importer.GetErrorString();
            if (reason.empty()) reason = "the importer read nothing";
            if (reason == "std::bad_alloc") reason = NotEnoughMemoryToImport;
            for (char& c : reason)
                if (c == '\n' || c == '\r') c = ' ';
            return false;
        }
        std::unique_ptr<aiScene> scene(importer.GetOrphanedScene());
        Findings findings;
        TakeMeshes(scene.get(), meshes, result.badFaces, findings);
        if (findings.unsound) {
            reason = UnsoundCoordinates;
            meshes.clear();
            return false;
        }
        // The axis asked for goes first, then the file's own statement, then its format's.
        result.fileUp = StatedUpAxis(scene.get(), file);
        const UpAxis up = file.settings.up != UpAxis::File ? file.settings.up
                          : result.fileUp != UpAxis::File ? result.fileUp
                                                           : file.formatUp;
        for (ImportedMesh& mesh : meshes) {
            TurnPartsOutward(mesh);
            StandForTheView(up, mesh);
            findings.others.faces += mesh.FaceTotal();
            findings.others.facesWithoutArea += FacesWithoutArea(mesh);
        }
        result.others = findings.others;
        return true;
    } catch (const std::bad_alloc&) {
        reason = NotEnoughMemoryToImport;
    } catch (const std::exception& error) {
        reason = error.what();
    }
    meshes.clear();
    return false;
}
