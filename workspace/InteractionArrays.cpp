// Arrays and mirrors of the selection: the facade measures the selection,
// the stock and the work frame, and hands ready copies or world matrices
// to ArrayCommand and MirrorCommand.
#include "workspace/Interaction.h"

#include "geometry/ArrayMirror.h"

#include "commands/ArrayCommand.h"
#include "commands/CommandManager.h"
#include "commands/CreationNodes.h"
#include "commands/MirrorCommand.h"
#include "commands/WorkspaceServices.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <QString>

#include <cstdint>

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

} // namespace

bool Interaction::arrayGraphicObj(float spacingX, float spacingY, int countY, int countX,
                                  bool fillStock)
{
    Scene* scene = getScene();
    if (!scene)
        return true;
    Sigs* hub = Sigs::get();
    const std::vector<Mesh*> selection = scene->selectedMeshes;
    const glm::AABB box = selectionWorldBox(selection);
    const glm::vec3 size = box.isEmpty() ? glm::vec3(0.0f) : box.max - box.min;
    const float stepX = spacingX + size.x;
    const float stepY = spacingY + size.y;

    arraymirror::ArrayRange range;
    if (fillStock) {
        range =
            arraymirror::fillStockArrayRange(WorkspaceServices::get().gridBox(), box,
                                             glm::inverse(activeSystemMatrix(scene)), stepX, stepY);
    } else {
        range = arraymirror::customArrayRange(countY, countX);
        if (!selection.empty() &&
            (refusedStep(countX > 1, stepX) || refusedStep(countY > 1, stepY)))
            range.valid = false;
    }
    // A step that is not a positive number would stack the copies or run
    // the counts out of range, and too many copies would exhaust memory:
    // refused before anything is made, with the progress display closed.
    // Rows are walked one by one even when no column fits, so their number
    // is bounded as well.
    const std::int64_t rows = range.rowEnd - range.rowBegin;
    if (!selection.empty() && (!range.valid || rows > arraymirror::kMaxArrayCopies + 1 ||
                               range.copyPositions() > arraymirror::kMaxArrayCopies ||
                               range.copyPositions() * static_cast<std::int64_t>(selection.size()) >
                                   arraymirror::kMaxArrayCopies)) {
        hub->sigProgressVisible(false);
        return false;
    }

    int progress = 1;
    hub->sigProgressStage(QString(), static_cast<int>(range.progressMaximum));
    hub->sigProgress(progress);
    hub->sigProgressVisible(true);

    std::vector<Mesh*> clones, parents, sources;
    if (!selection.empty()) {
        for (std::int64_t i = range.rowBegin; i < range.rowEnd; ++i) {
            for (std::int64_t j = range.columnBegin; j < range.columnEnd; ++j) {
                if (i == 0 && j == 0)
                    continue;
                const glm::vec3 offset(static_cast<float>(j) * stepX, static_cast<float>(i) * stepY,
                                       0.0f);
                for (Mesh* mesh : selection) {
                    if (!mesh)
                        continue;
                    Mesh* clone = mesh->clone();
                    clone->setPosLocal(mesh->getPosLocal() + offset);
                    clones.push_back(clone);
                    parents.push_back(mesh->parent);
                    sources.push_back(mesh);
                }
            }
            hub->sigProgress(++progress);
        }
    } else {
        for (std::int64_t i = range.rowBegin; i < range.rowEnd; ++i)
            hub->sigProgress(++progress);
    }
    hub->sigProgress(++progress);
    if (!clones.empty())
        CommandManager::instance()->add(new ArrayCommand(scene, clones, parents, sources));
    hub->sigProgress(++progress);
    hub->sigProgressVisible(false);
    return true;
}

void Interaction::mirrorGraphicObj(bool horizontal, bool aboutObjectCentre, bool createCopy)
{
    Scene* scene = getScene();
    if (!scene || scene->selectedMeshes.empty())
        return;
    const std::vector<Mesh*> selection = scene->selectedMeshes;
    const glm::vec3 centre = selectionWorldBox(selection).getCenter();
    const glm::vec3 origin = glm::vec3(activeSystemMatrix(scene)[3]);
    const glm::AABB grid = WorkspaceServices::get().gridBox();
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
