#include "workspace/ToolpathDepths.h"

#include "geometry/FramePoint.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "model/RotaryReachRule.h"
#include "model/RotarySupportLayer.h"
#include "model/RotationReliefPath.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/services/MeshDepths.h"
#include "workspace/Interaction.h"
#include "workspace/ModelRadialReach.h"
#include "workspace/RotaryCutDepth.h"
#include "workspace/SceneStockFit.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

std::map<int, double> deepestCutsBelowStockTop(Scene* scene, const glm::AABB& stock,
                                               const Paths& path)
{
    std::map<int, double> deepest;
    if (!scene || stock.isEmpty())
        return deepest;
    const double top = static_cast<double>(stock.max.z);
    for (const auto& [record, ids] : path.getMapGcodeMeshesUuid()) {
        double lowest = std::numeric_limits<double>::infinity();
        for (const std::string& id : ids) {
            const Mesh* preview = scene->getMeshById(id);
            if (!preview || !preview->geometry)
                continue;
            for (const glm::vec3& p : preview->geometry->position.data)
                lowest = std::min(lowest, static_cast<double>(p.z));
        }
        if (lowest < top)
            deepest[record] = top - lowest;
    }
    return deepest;
}

namespace {

// The operation's chosen meshes but a four-axis relief's own supports.
std::vector<std::string> partOf(Scene& scene, const Paths& path)
{
    std::set<std::string> supports;
    for (const Graphics* layer : ProjectManager::getInstance().getProjectInfo().lst3DModels)
        if (layer && layer->getType() == kRotarySupportLayer)
            for (const std::string& id : layer->getMeshesUuidList())
                if (Mesh* node = scene.getMeshById(id))
                    node->traverse([&supports](Mesh* mesh) { supports.insert(mesh->uuid); });
    std::vector<std::string> ids;
    for (const std::string& id : path.getSelectedMeshesUuid())
        if (!supports.count(id))
            ids.push_back(id);
    return ids;
}

// The meshes' box in the active work frame; empty without frame or meshes.
glm::AABB boxInFrame(Scene& scene, const std::vector<std::string>& ids)
{
    glm::AABB box;
    if (AxisNodeMesh* node = meshdepths::activeFrame(&scene)) {
        const glm::mat4 inverse = glm::inverse(node->worldMatrix);
        for (const std::string& id : ids)
            if (Mesh* mesh = scene.getMeshById(id); mesh && !mesh->getWorldBounds().isEmpty()) {
                box.extend(transformPoint(inverse, mesh->getWorldBounds().min));
                box.extend(transformPoint(inverse, mesh->getWorldBounds().max));
            }
    }
    return box;
}

} // namespace

std::map<int, RadialCut> deepestRadialCuts(Scene* scene, const Paths& path,
                                           const QList<Paths*>& madeBefore)
{
    std::map<int, RadialCut> cuts;
    if (!scene)
        return cuts;
    const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const glm::AABB box =
        SceneStockFit::stockBoxOfSize(scene, stock.length, stock.width, stock.height);
    if (box.isEmpty())
        return cuts;
    const glm::vec3 centre = box.getCenter();
    const double surface = RotaryCutDepth::stockRadius(stock.StockShape == RoundBar, stock.diameter,
                                                       stock.width, stock.height);
    // The part as the user brought it: a four-axis relief's own supports
    // (the cones at its ends) are chosen with it for the cut, but the
    // recommendation measures the part alone, and so does this rule.
    const std::vector<std::string> partIds = partOf(*scene, path);
    // The figures the guided road's recommendation asks, of the same part
    // and bar: the rule gives one answer on every road, whatever depth the
    // toolpath itself reached (its allowance, a cutter too wide for a
    // groove).
    const std::optional<RadialCut> partCut = modelsRadialCut(scene, partIds);
    // Along the part only: past its ends a carving without a tailstock
    // parts off beside the part's end face, which the parting-off note
    // names, and the part's relief about the axis says nothing there.
    const glm::AABB part = boxInFrame(*scene, partIds);
    const auto alongPart = [&part](const glm::vec3& p) {
        return part.isEmpty() || (p.x >= part.min.x && p.x <= part.max.x);
    };
    // A finishing pass follows the part's surface in one go: the bar round
    // it is cleared only where a roughing pass before it (or it itself, in
    // layers) went down first.
    // Cleared also by an operation made before this one that roughs in
    // layers (the guided road's roughing before its finishes).
    const auto* rotary = dynamic_cast<const RotationReliefPath*>(&path);
    const QList<bool> finishing = rotary ? rotary->getListFinishing() : QList<bool>();
    const auto roughs = [](const RotationReliefPath& op) {
        const QList<bool> flags = op.getListFinishing();
        for (int i = 0; i < std::max<int>(1, static_cast<int>(op.getTools().size())); ++i)
            if (i >= flags.size() || !flags.at(i))
                return true;
        return false;
    };
    bool roughedBefore = false;
    for (const Paths* other : madeBefore)
        if (const auto* earlier = dynamic_cast<const RotationReliefPath*>(other))
            roughedBefore =
                roughedBefore || (!earlier->getMapGcodeMeshesUuid().empty() &&
                                  earlier->getPathState() != PathState::Failed && roughs(*earlier));
    const auto clearedBefore = [&](int record) {
        if (roughedBefore)
            return true;
        for (int i = 0; i <= record; ++i)
            if (i >= finishing.size() || !finishing.at(i))
                return true;
        return false;
    };
    for (const auto& [record, ids] : path.getMapGcodeMeshesUuid()) {
        double smallest = std::numeric_limits<double>::infinity();
        for (const std::string& id : ids) {
            const Mesh* preview = scene->getMeshById(id);
            if (!preview || !preview->geometry)
                continue;
            for (const glm::vec3& p : preview->geometry->position.data)
                if (alongPart(p))
                    smallest = std::min(
                        smallest, static_cast<double>(std::hypot(p.y - centre.y, p.z - centre.z)));
        }
        if (!std::isfinite(smallest) || smallest >= surface)
            continue;
        RadialCut cut;
        cut.radial = surface - smallest;
        cut.wall = cut.radial;
        if (partCut)
            cut = clearedBefore(record) ? *partCut : rotaryreach::inOnePass(*partCut);
        cuts[record] = cut;
    }
    return cuts;
}

std::optional<std::pair<double, double>> partingOffSpan(Scene* scene, const Paths& path)
{
    if (!scene)
        return std::nullopt;
    const glm::AABB part = boxInFrame(*scene, partOf(*scene, path));
    if (part.isEmpty())
        return std::nullopt;
    const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const glm::AABB bar =
        SceneStockFit::stockBoxOfSize(scene, stock.length, stock.width, stock.height);
    const glm::vec3 centre = bar.isEmpty() ? glm::vec3(0.0f) : bar.getCenter();
    // A move within a tenth of a millimetre of the axis severs the bar.
    constexpr double kAtTheAxis = 0.1;
    std::optional<std::pair<double, double>> span;
    for (const auto& [record, ids] : path.getMapGcodeMeshesUuid())
        for (const std::string& id : ids) {
            const Mesh* preview = scene->getMeshById(id);
            if (!preview || !preview->geometry)
                continue;
            for (const glm::vec3& p : preview->geometry->position.data) {
                if (p.x <= part.max.x || std::hypot(p.y - centre.y, p.z - centre.z) > kAtTheAxis)
                    continue;
                const double x = p.x;
                span = span ? std::pair{std::min(span->first, x), std::max(span->second, x)}
                            : std::pair{x, x};
            }
        }
    return span;
}
