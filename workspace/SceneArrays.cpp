#include "workspace/SceneArrays.h"

#include "geometry/ArrayMirror.h"

#include "model/Graphics.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "workspace/ModelLayers.h"
#include "workspace/commands/ArrayCommand.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/CreationNodes.h"
#include "workspace/commands/MirrorCommand.h"

#include <QColor>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

glm::AABB selectionWorldBox(const std::vector<Mesh*>& selection)
{
    glm::AABB box;
    for (Mesh* mesh : selection) {
        if (!mesh)
            continue;
        mesh->updateBoundingBox();
        box.extend(mesh->getWorldBounds());
    }
    return box;
}

glm::mat4 activeSystemMatrix(Scene* scene)
{
    Mesh* system = creation::activeCoordinateNode(scene);
    return system ? creation::worldMatrixOf(system) : glm::mat4(1.0f);
}

// Whether the step along one axis is needed and unusable.
bool refusedStep(bool used, float step)
{
    return used && !arraymirror::usableStep(step);
}

// The distance from one copy to the next: the gap plus the selection's size.
struct ArrayStep
{
    float x;
    float y;
};

arraymirror::ArrayRange arrayRange(Scene* scene, const glm::AABB& grid,
                                   const std::vector<Mesh*>& selection, const glm::AABB& box,
                                   ArrayStep step, int countY, int countX, bool fillStock)
{
    if (fillStock)
        return arraymirror::fillStockArrayRange(grid, box, glm::inverse(activeSystemMatrix(scene)),
                                                step.x, step.y);
    arraymirror::ArrayRange range = arraymirror::customArrayRange(countY, countX);
    if (!selection.empty() && (refusedStep(countX > 1, step.x) || refusedStep(countY > 1, step.y)))
        range.valid = false;
    return range;
}

// A step that is not a positive number would stack the copies or run the
// counts out of range, and too many copies would exhaust memory. Rows are
// walked one by one even when no column fits, so their number is bounded
// as well.
bool refusedRange(const arraymirror::ArrayRange& range, std::size_t selectionSize)
{
    const std::int64_t rows = range.rowEnd - range.rowBegin;
    const std::int64_t copies = range.copyPositions();
    return !range.valid || rows > arraymirror::kMaxArrayCopies + 1 ||
           copies > arraymirror::kMaxArrayCopies ||
           copies * static_cast<std::int64_t>(selectionSize) > arraymirror::kMaxArrayCopies;
}

// The copies with the parent and source of each, in the order the undo
// command adds them.
struct ArrayCopies
{
    std::vector<Mesh*> clones;
    std::vector<Mesh*> parents;
    std::vector<Mesh*> sources;
};

// Copies the selection to every position of the range but (0, 0), one
// progress step per row.
ArrayCopies copyIntoRange(const std::vector<Mesh*>& selection, const arraymirror::ArrayRange& range,
                          ArrayStep step, const std::function<void()>& rowDone)
{
    ArrayCopies copies;
    for (std::int64_t i = range.rowBegin; i < range.rowEnd; ++i) {
        for (std::int64_t j = range.columnBegin; j < range.columnEnd && !selection.empty(); ++j) {
            if (i == 0 && j == 0)
                continue;
            const glm::vec3 offset(static_cast<float>(j) * step.x, static_cast<float>(i) * step.y,
                                   0.0f);
            for (Mesh* mesh : selection) {
                if (!mesh)
                    continue;
                Mesh* clone = mesh->clone();
                clone->setPosLocal(mesh->getPosLocal() + offset);
                copies.clones.push_back(clone);
                copies.parents.push_back(mesh->parent);
                copies.sources.push_back(mesh);
            }
        }
        rowDone();
    }
    return copies;
}

// Walks source and clone side by side, child i with child i as far as the
// shorter child list goes.
void walkPairs(Mesh* source, Mesh* clone, const std::function<void(Mesh*, Mesh*)>& visit)
{
    visit(source, clone);
    const std::size_t n = std::min(source->children.size(), clone->children.size());
    for (std::size_t i = 0; i < n; ++i)
        if (source->children[i] && clone->children[i])
            walkPairs(source->children[i], clone->children[i], visit);
}

// Where the clone of `source` goes: under its parent's clone when that was
// made first, else beside the source; a top-level source's clone goes to
// the work system, and without one nowhere (null).
Mesh* cloneParent(Scene& scene, const Mesh& source,
                  const std::map<std::string, std::string>& clones)
{
    Mesh* parent = source.parent;
    if (!parent)
        return scene.getCoordinateById(scene.currentCoordinateId);
    const auto parentClone = clones.find(parent->uuid);
    if (parentClone != clones.end())
        if (Mesh* cloneOfParent = scene.getMeshById(parentClone->second))
            return cloneOfParent;
    return parent;
}

} // namespace

bool SceneArrays::array(float spacingX, float spacingY, int countY, int countX, bool fillStock)
{
    Scene* scene = mainScene();
    if (!scene)
        return true;
    Sigs* hub = Sigs::get();
    const std::vector<Mesh*> selection = scene->selectedMeshes;
    const glm::AABB box = selectionWorldBox(selection);
    const glm::vec3 size = box.isEmpty() ? glm::vec3(0.0f) : box.max - box.min;
    const ArrayStep step{spacingX + size.x, spacingY + size.y};
    const arraymirror::ArrayRange range =
        arrayRange(scene, grid(), selection, box, step, countY, countX, fillStock);
    // Refused before anything is made, with the progress display closed.
    if (!selection.empty() && refusedRange(range, selection.size())) {
        hub->sigProgressVisible(false);
        return false;
    }

    int progress = 1;
    hub->sigProgressStage(QString(), static_cast<int>(range.progressMaximum));
    hub->sigProgress(progress);
    hub->sigProgressVisible(true);
    const ArrayCopies copies =
        copyIntoRange(selection, range, step, [&] { hub->sigProgress(++progress); });
    hub->sigProgress(++progress);
    if (!copies.clones.empty())
        CommandManager::instance()->add(
            new ArrayCommand(scene, copies.clones, copies.parents, copies.sources));
    hub->sigProgress(++progress);
    hub->sigProgressVisible(false);
    return true;
}

void SceneArrays::mirror(bool horizontal, bool aboutObjectCentre, bool createCopy)
{
    Scene* scene = mainScene();
    if (!scene || scene->selectedMeshes.empty())
        return;
    const std::vector<Mesh*> selection = scene->selectedMeshes;
    const glm::vec3 centre = selectionWorldBox(selection).getCenter();
    const glm::vec3 origin = glm::vec3(activeSystemMatrix(scene)[3]);
    const glm::AABB grid = this->grid();
    const glm::vec3 halfGrid = grid.isEmpty() ? glm::vec3(0.0f) : (grid.max - grid.min) * 0.5f;

    // World matrices, mirrored about world points: the same whatever frames
    // lie between the scene and a mesh, and undo restores them exactly.
    std::vector<glm::mat4> before, after;
    for (Mesh* mesh : selection) {
        const glm::mat4 world = mesh ? creation::worldMatrixOf(mesh) : glm::mat4(1.0f);
        const bool model = mesh && (mesh->kind & MeshType::Model);
        glm::mat4 mirrored;
        if (aboutObjectCentre)
            mirrored = arraymirror::mirrorAboutPoint(world, horizontal,
                                                     model ? glm::vec3(world[3]) : centre);
        else if (model)
            mirrored = arraymirror::mirrorInFrame(
                world, horizontal,
                mesh->parent ? creation::worldMatrixOf(mesh->parent) : glm::mat4(1.0f));
        else
            mirrored = arraymirror::mirrorAboutPoint(
                world, horizontal, arraymirror::stockMirrorPoint(origin, halfGrid, centre));
        before.push_back(world);
        after.push_back(mirrored);
    }
    CommandManager::instance()->add(
        new MirrorCommand(scene, selection, before, after, createCopy, aboutObjectCentre));
}

void SceneArrays::cloneLayerMeshes(Graphics* from, Graphics* to)
{
    Scene* scene = mainScene();
    if (!scene || !from || !to)
        return;
    Mesh* system = scene->getCoordinateById(scene->currentCoordinateId);
    std::vector<std::string> cloned;
    for (const std::string& uuid : from->getMeshesUuidList()) {
        Mesh* mesh = scene->getMeshById(uuid);
        if (!mesh || !system)
            continue;
        Mesh* clone = mesh->clone();
        system->add(clone);
        cloned.push_back(clone->uuid);
    }
    if (cloned.empty())
        return;
    to->setMeshesUuidList(cloned);
    paintMeshTrees(mainScene(), cloned, to->getColor());
}

std::map<std::string, std::string> SceneArrays::cloneByUuids(const std::vector<std::string>& uuids)
{
    std::map<std::string, std::string> clones;
    Scene* scene = mainScene();
    if (!scene || uuids.empty())
        return clones;
    for (const std::string& uuid : uuids) {
        if (uuid.empty() || clones.count(uuid))
            continue;
        Mesh* source = scene->getMeshById(uuid);
        Mesh* parent = source ? cloneParent(*scene, *source, clones) : nullptr;
        if (!parent)
            continue;
        Mesh* clone = source->clone();
        walkPairs(source, clone, [&clones](Mesh* from, Mesh* to) {
            to->show(false);
            clones.emplace(from->uuid, to->uuid);
        });
        parent->add(clone);
    }
    return clones;
}

int SceneArrays::makeGroup(const std::vector<std::string>& uuids)
{
    Scene* scene = mainScene();
    if (!scene || uuids.empty())
        return -1;
    std::vector<Mesh*> members;
    for (const std::string& uuid : uuids)
        if (Mesh* mesh = scene->getMeshById(uuid))
            members.push_back(mesh);
    if (members.empty())
        return -1;
    return scene->makeGroup(members, -1);
}
