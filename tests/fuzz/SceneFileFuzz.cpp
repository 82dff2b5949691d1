// The scene file loader on hostile bytes. A load that fails names a reason
// and leaves the scene exactly as it was; a load that succeeds gives a scene
// whose saved file loads again and saves to the same bytes. One change on
// the way is the format's own: a toolpath mesh with a plain geometry is
// written as a plane and comes back as one, whose quad fills the arrays
// the file left empty; then the second save is the fixed point.
#include "tests/fuzz/FuzzSupport.h"

#include "cad/step/StepFaceCacheRebuild.h"
#include "scene/AxisNodeMesh.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneFileRecords.h"

#include "render/core/Geometry.h"
#include "render/core/Material.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/TextureItem.h"

#include <QFile>

#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

std::string fileIn(const char* name)
{
    return (fuzz::privateFolder() + "/" + name).toStdString();
}

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(QString::fromStdString(path));
    fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "input file not written");
    fuzz::require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
                  "input file not written");
}

std::string readBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    fuzz::require(file.open(QIODevice::ReadOnly), "saved scene cannot be read back");
    const QByteArray all = file.readAll();
    return std::string(all.constData(), std::size_t(all.size()));
}

// What the scene holds, to see that a failed load changed nothing.
std::vector<std::string> fingerprint(Scene& scene)
{
    std::vector<std::string> parts;
    for (AxisNodeMesh* node : scene.getCoordinates())
        node->traverse([&](Mesh* mesh) {
            parts.push_back(mesh->uuid + "/" + std::to_string(mesh->children.size()));
        });
    parts.push_back("groups " + std::to_string(scene.meshGroups.size()));
    parts.push_back("current " + scene.currentCoordinateId);
    return parts;
}

// The scene a load goes into: one system holding one box, as a user's.
void fill(Scene& scene)
{
    const std::string id = scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, "keep");
    fuzz::require(!id.empty(), "fixture system not made");
    auto* box = new Mesh(new CubeGeometry({0, 0, 0}, {1, 1, 1}), new Material(), MeshType::Model);
    box->name = "kept";
    scene.getCoordinateById(id)->add(box);
}

// Frees whatever trees a scene holds in its systems layer, each node with
// its children and attached meshes. The textures loading made go with the materials
// that hold them.
void release(std::vector<Mesh*>& roots)
{
    for (Mesh* root : roots)
        SceneFileRecords::destroyTree(root);
    roots.clear();
}

// The systems' layer may hold other top-level nodes too when a file put them
// there; each is a tree of its own.
void releaseScene(Scene& scene)
{
    std::vector<Mesh*> roots;
    roots.swap(scene.layers[scene.coordinateLayerName]);
    release(roots);
}

// Whether a toolpath preview holds a geometry the file names by a kind it
// is not: the format writes any such geometry as a plane.
bool holdsRenamedToolpathGeometry(Scene& scene)
{
    bool renamed = false;
    for (auto& layer : scene.layers)
        for (Mesh* root : layer.second)
            if (root)
                root->traverse([&](Mesh* mesh) {
                    if (mesh->kind != MeshType::Toolpath || !mesh->geometry)
                        return;
                    const std::string kind = mesh->geometry->className();
                    renamed = renamed || (kind != "GCodeGeometry" && kind != "PlaneGeometry");
                });
    return renamed;
}

// Loads as the program does once its undo history is cleared: a load that
// succeeds retires what the systems' layer held and the systems' contents,
// and they are released here.
bool load(Scene& scene, const std::string& path, std::string& error)
{
    if (!scene.load(path, &error))
        return false;
    scene.releaseRetiredMeshes();
    return true;
}

std::string save(Scene& scene, const char* name)
{
    std::string error;
    fuzz::require(scene.save(fileIn(name), &error), "a loaded scene cannot be saved");
    return readBytes(fileIn(name));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        fuzz::silenceLogs();
        std::clog.rdbuf(nullptr); // the scene reports every clear there
        // As in the program: face ids and triangles of a hostile file reach
        // the STEP face records rebuilt from them.
        Scene::setStepFaceCacheRebuilder(
            [](Mesh* root) { StepFaceSelection::rebuildStepFaceCacheFromSource(root); });
        return true;
    }();
    (void)ready;

    const std::string input = fileIn("input.scene");
    writeBytes(input, data, size);

    Scene scene;
    fill(scene);
    const std::vector<std::string> before = fingerprint(scene);
    std::string error;
    if (!load(scene, input, error)) {
        fuzz::require(!error.empty(), "a failed load gave no reason");
        fuzz::require(fingerprint(scene) == before, "a failed load changed the scene");
        releaseScene(scene);
        return 0;
    }

    const std::string first = save(scene, "first.scene");
    Scene again;
    error.clear();
    if (!load(again, fileIn("first.scene"), error))
        fuzz::fail("a saved scene does not load again: " + error);
    const std::string second = save(again, "second.scene");
    if (holdsRenamedToolpathGeometry(scene)) {
        Scene third;
        if (!load(third, fileIn("second.scene"), error))
            fuzz::fail("a saved scene does not load again: " + error);
        fuzz::require(save(third, "third.scene") == second, "a saved scene changes over a reload");
        releaseScene(third);
    } else {
        fuzz::require(first == second, "a saved scene changes over a reload");
    }
    releaseScene(again);
    releaseScene(scene);
    return 0;
}
