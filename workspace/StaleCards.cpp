/*
 * Builds a snapshot of origin, stock and mesh placements for a toolpath and compares it with the
 * one stored on the path. record stores the snapshot when a generation starts; check builds a new
 * one for each successful path and marks the path stale on a difference. Both go through present,
 * so the two sides are gathered by the same rules. Gathering also syncs the transforms of the
 * meshes and axis nodes it reads, so it is more than a plain read of the scene.
 */
#include "workspace/StaleCards.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "project/ProjectInfo.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Flattens column by column, as glm indexes a matrix: the translation m[3] lands in values 12 to
// 14.
std::array<double, 16> matrixValues(const glm::mat4& m)
{
    std::array<double, 16> values{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            values[static_cast<std::size_t>(c * 4 + r)] = static_cast<double>(m[c][r]);
    return values;
}

// Ids may repeat in the list from machinedIds; the first one is kept, and an id the scene does not
// know leaves no placement.
void placeMesh(Scene& scene, const std::string& id, WorkBasis& basis)
{
    for (const auto& known : basis.placements)
        if (known.first == id)
            return;
    Mesh* mesh = scene.getMeshById(id);
    if (!mesh)
        return;
    // Read through every ancestor: a layer moved whole moves its outlines.
    std::vector<Mesh*> chain;
    for (Mesh* up = mesh; up; up = up->parent)
        chain.push_back(up);
    // The chain was gathered from the mesh upwards, so it is walked backwards: the root is synced
    // first and the mesh last, after all its ancestors.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->syncTransform();
    basis.placements.emplace_back(id, matrixValues(glm::mat4(mesh->worldMatrix)));
}

std::vector<std::string> machinedIds(const ProjectInfo& project, const Coordinates& system,
                                     const Paths& path)
{
    std::vector<std::string> ids = path.getSelectedMeshesUuid();
    for (const auto& [id, faces] : path.getStepMeshFaceSelectionMap())
        ids.push_back(id);
    // A contour or chamfer measured off a model machines the model, not
    // only the outlines it was projected to: those stay where they were
    // drawn when the model moves.
    std::vector<std::string> models;
    if (const auto* contour = dynamic_cast<const Contour3DPath*>(&path))
        models = contour->getModelMeshList();
    else if (const auto* chamfer = dynamic_cast<const Chamfer3DPath*>(&path))
        models = chamfer->getModelMeshList();
    for (const std::string& id : models)
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    // With any mesh chosen the list ends here. Otherwise the path counts as machining everything,
    // so moving a model of the project or a drawing of its system changes its basis.
    if (!ids.empty())
        return ids;
    for (const Graphics* model : project.lst3DModels)
        if (model)
            for (const std::string& id : model->getMeshesUuidList())
                ids.push_back(id);
    for (const Graphics* layer : system.getGraphics())
        if (layer)
            for (const std::string& id : layer->getMeshesUuidList())
                ids.push_back(id);
    return ids;
}

const Coordinates* systemOf(const ProjectInfo& project, const Paths& path)
{
    for (const Coordinates* system : project.lstCoordinate)
        if (system && system->getPath().contains(const_cast<Paths*>(&path)))
            return system;
    return nullptr;
}

} // namespace

namespace StaleCards {

WorkBasis present(Scene& scene, const ProjectInfo& project, const Coordinates& system,
                  const Paths& path)
{
    WorkBasis basis;
    basis.origin = static_cast<int32_t>(system.getOriginPoint());
    // Without an axis node for the system, originAt keeps its default.
    if (AxisNodeMesh* node = scene.getCoordinateById(system.getUuid())) {
        node->syncTransform();
        const glm::vec3 at = node->getPosWorld();
        basis.originAt = {at.x, at.y, at.z};
    }
    const StockInfo& stock = project.stStockInfo;
    // The shape is stored as a number beside the sizes, so a change of shape alone still gives
    // other values.
    basis.stock = {static_cast<double>(stock.StockShape), stock.length, stock.width, stock.height,
                   stock.diameter};
    for (const std::string& id : machinedIds(project, system, path))
        placeMesh(scene, id, basis);
    return basis;
}

void record(Scene& scene, const ProjectInfo& project, Paths& path)
{
    const Coordinates* system = systemOf(project, path);
    // An operation not yet in a system (a dialog's new one) is made in the
    // current one.
    if (!system)
        system = project.lstCoordinate.value(project.emCurMachiningAngle, nullptr);
    if (system)
        path.setBasis(present(scene, project, *system, path));
}

QList<Paths*> check(Scene& scene, const ProjectInfo& project)
{
    QList<Paths*> madeStale;
    for (const Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (Paths* path : system->getPath()) {
            if (!path || path->getPathState() != PathState::Success)
                continue;
            const WorkBasis now = present(scene, project, *system, *path);
            // The first check of such a path sets its baseline, so just later changes can make it
            // stale.
            if (!path->getBasis()) {
                path->setBasis(now);
                continue;
            }
            // The stored basis is left alone on a difference, so it still describes what the
            // toolpath was made on. The result of makeStale decides whether the path is listed.
            const unsigned changes = WorkBasisChange::between(*path->getBasis(), now);
            if (changes != WorkBasisChange::None && path->makeStale(WorkBasisChange::text(changes)))
                madeStale.append(path);
        }
    }
    return madeStale;
}

} // namespace StaleCards
