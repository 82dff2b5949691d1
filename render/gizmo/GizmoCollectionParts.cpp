// The machine fixtures of the gizmo collection: read once per key, placed
// at the stock corner the axis gizmo marks, taken out of the scene when not
// wanted and shown again from the cache.
#include "render/gizmo/GizmoCollection.h"

#include "render/gizmo/AxisGizmoFrames.h"
#include "render/gizmo/MachinePartRules.h"

#include "import/LoadingManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <QString>

#include <fmt/core.h>

#include <glm/geometric.hpp>

namespace {

const char* const kLabelLayer = "axis_sprite";

// An inverted box counts as empty. The comparison is strict, so a flat part with equal minimum and
// maximum on one axis still counts as filled.
bool emptyBox(const glm::AABB& box)
{
    return box.max.x < box.min.x || box.max.y < box.min.y || box.max.z < box.min.z;
}

// The first three columns of the world matrix are the part's axes times its scale; normalising
// drops the scale, so (0, 3, 0) becomes (0, 1, 0). The caller must sync the matrix beforehand.
MachinePartRules::Axes axesOf(const Mesh& reference)
{
    MachinePartRules::Axes axes;
    axes.x = glm::normalize(glm::vec3(reference.worldMatrix[0]));
    axes.y = glm::normalize(glm::vec3(reference.worldMatrix[1]));
    axes.z = glm::normalize(glm::vec3(reference.worldMatrix[2]));
    return axes;
}

} // namespace

void GizmoCollection::setWorkpieceMode(Mode m)
{
    // Parts already placed stay where they are until one of the update methods runs.
    mode = m;
    workpieceSize =
        m == ThreeAxis ? glm::vec3(100.0f, 50.0f, 20.0f) : glm::vec3(100.0f, 35.0f, 35.0f);
}

void GizmoCollection::setWorkpieceDimensions(float x, float y, float z)
{
    workpieceSize = glm::vec3(x, y, z);
    // This re-places parts already read and loads none.
    updateAllPlacements();
}

void GizmoCollection::setComponentSelection(const ComponentSelection& s)
{
    selection = s;
    updateFromSelection();
}

void GizmoCollection::init_path()
{
    for (const MachinePartRules::PartFile& file : MachinePartRules::partFiles())
        paths[file.key] = QString::fromUtf8(file.path).toStdWString();
}

void GizmoCollection::updateFromSelection()
{
    const auto choose = [this](const char* key) {
        if (MachinePartRules::showFlag(selection, key))
            ensureMeshLoadedAndPlace(key);
        else
            removeMeshIfPresent(key);
    };
    if (mode != ThreeAxis) {
        for (const char* key : MachinePartRules::fourAxisKeys())
            choose(key);
    } else {
        for (const char* key : MachinePartRules::threeAxisKeys())
            choose(key);
        // These keys may still be in the scene from four-axis mode, so they are taken out by name.
        for (const char* key :
             {"4lsk_r", "4lsk_l", "4claw_0", "4claw_1", "4claw_2", "4claw_3", "lisko4_r"})
            removeMeshIfPresent(key);
    }
    // A second pass is needed because placement takes its axes from "lsk_t" or "4lsk_t" when one
    // is cached. A part placed in the loop above before that one was read used its own axes.
    updateAllPlacements();
}

void GizmoCollection::updateAllPlacements()
{
    // The keys are copied so that the walk does not depend on the map staying unchanged while
    // parts are placed or removed.
    std::vector<std::string> keys;
    for (const auto& entry : meshes)
        keys.push_back(entry.first);
    for (const std::string& key : keys) {
        if (MachinePartRules::wanted(mode != ThreeAxis, selection, key))
            placeMeshByKey(key);
        else
            removeMeshIfPresent(key);
    }
}

void GizmoCollection::ensureMeshLoaded(const std::string& key)
{
    const auto held = meshes.find(key);
    if (held != meshes.end() && held->second)
        return;
    const auto path = paths.find(key);
    LoadingManager* files = loader();
    // Nothing is cached on this exit or on an empty load, so the next call for the key tries
    // again.
    if (path == paths.end() || !hasWorkspace() || !files)
        return;
    std::vector<Mesh*> loaded = files->loadSTLMesh(resolvePath(path->second), 0.95f, false);
    if (loaded.empty())
        return;
    for (std::size_t i = 1; i < loaded.size(); ++i)
        delete loaded[i];
    Mesh* part = loaded.front();
    part->name = key;
    meshes[key] = part;
    inScene[key] = false;
    // addLabelFor appends exactly one label, which keeps partMeshes, partLabels and labelInScene
    // matched by index. placeLabelOf relies on that.
    partMeshes.push_back(part);
    addLabelFor(part);
}

void GizmoCollection::ensureMeshLoadedAndPlace(const std::string& key)
{
    ensureMeshLoaded(key);
    const auto held = meshes.find(key);
    if (held != meshes.end() && held->second)
        placeMeshByKey(key);
}

void GizmoCollection::removeMeshIfPresent(const std::string& key)
{
    const auto held = meshes.find(key);
    if (held == meshes.end() || !held->second)
        return;
    // The mesh stays in the map, so wanting the part again needs no second read of its file.
    Mesh* part = held->second;
    part->show(false);
    Scene* current = scene();
    if (inScene[key] && current)
        current->remove(part);
    inScene[key] = false;
}

void GizmoCollection::placeMeshByKey(const std::string& key)
{
    const auto held = meshes.find(key);
    if (held == meshes.end() || !held->second)
        return;
    Mesh* part = held->second;
    part->syncTransform();

    const glm::vec3 gizmo = axisGizmo ? axisGizmo->getPosWorld() : glm::vec3(0.0f);
    // A workpiece of (100, 35, 35) gives half sizes of (50, 17.5, 17.5). Without a gizmo the
    // search starts from the origin.
    const glm::vec3 corner = AxisGizmoFrames::sameCorner(gizmo, workpieceSize * 0.5f, 0.001f);
    // The C locale's number text whatever the process locale.
    fmt::print("[DBG] place {} target newpos (world) = ({:.6f}, {:.6f}, {:.6f})\n", key, corner.x,
               corner.y, corner.z);
    // Leaving here means that an empty part not yet in the scene is not added to it.
    if (emptyBox(part->getLocalBounding())) {
        fmt::print("[DBG] modelLocalBox for {} is null!\n", key);
        return;
    }

    // The first cached candidate gives the axes, even if it is hidden; failing both, the part
    // serves as its own reference.
    Mesh* reference = part;
    for (const char* candidate : {"lsk_t", "4lsk_t"}) {
        const auto found = meshes.find(candidate);
        if (found != meshes.end() && found->second) {
            reference = found->second;
            break;
        }
    }
    // axesOf reads worldMatrix, so the reference has to be in step first.
    reference->syncTransform();
    const MachinePartRules::Axes axes = axesOf(*reference);
    part->setPosWorld(corner + MachinePartRules::shiftFromCorner(key, mode != ThreeAxis,
                                                                 workpieceSize, selection, axes));
    // The new position must reach the child nodes before the bounding box is recomputed from them.
    part->traverse([](Mesh* node) { node->syncTransform(); });
    part->updateBoundingBox();

    Scene* current = scene();
    // The flag stops a part from being added twice when it is placed again.
    if (!inScene[key] && current) {
        current->addNoSave(part);
        inScene[key] = true;
    }
    part->show(true);
    placeLabelOf(part);
}

void GizmoCollection::addLabelFor(Mesh* part)
{
    // Going through QString turns the wide path into UTF-8.
    const std::string circle =
        QString::fromStdWString(resolvePath(L"/data/ui/icons/circle.png")).toStdString();
    auto* label = new Sprite(glm::vec2(4.0f, 4.0f), circle);
    label->setPosWorld(part->getPosWorld());
    // The view's axis-label switch shows the whole layer.
    label->show(false);
    Scene* current = scene();
    // The result decides ownership: a label the scene did not take, or one made without a scene,
    // is deleted by the destructor.
    const bool held = current && current->add(kLabelLayer, label);
    partLabels.push_back(label);
    labelInScene.push_back(held);
}

void GizmoCollection::placeLabelOf(Mesh* part)
{
    for (std::size_t i = 0; i < partMeshes.size() && i < partLabels.size(); ++i)
        if (partMeshes[i] == part)
            partLabels[i]->setPosWorld(part->getPosWorld());
}
