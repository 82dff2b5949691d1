// The 2D pipeline: 2D contours, 2D pockets with rest machining by further
// tools, and 3D contours, from the selected outline meshes to grouped,
// ordered, layered passes.

#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/LayerRules.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <QString>

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace {

bool allClosed(const std::vector<Mesh*>& meshes)
{
    // A null mesh counts as open. An empty list counts as closed, so an empty selection passes
    // this test and is left to the check for empty groups.
    return std::all_of(meshes.begin(), meshes.end(),
                       [](Mesh* mesh) { return mesh != nullptr && mesh->bCloseOrOpenGraphic(); });
}

glm::mat4 toWorkCoordinates(Scene& scene)
{
    return glm::inverse(OffsetEngine::activeCoordinateMatrix(scene));
}

// The lowest and highest Z of the mesh's world box in work coordinates.
std::pair<double, double> workHeightRange(Scene& scene, Mesh* mesh)
{
    const glm::AABB box = mesh->getWorldBounds();
    const glm::mat4 toWork = toWorkCoordinates(scene);
    const glm::vec4 low = toWork * glm::vec4(box.min, 1.0f);
    const glm::vec4 high = toWork * glm::vec4(box.max, 1.0f);
    return {low.z, high.z};
}

// The depth a 3D group's lowest point stands at: the outline's, or the
// foot of the models a through-profile goes around; no deeper than the
// stock's bottom, which the end offset the user typed may still pass.
double measuredEndDepth(double outlineLowest, const ContourParam& param)
{
    double lowest = outlineLowest;
    if (std::isfinite(param.modelLowestZ))
        lowest = std::min(lowest, static_cast<double>(param.modelLowestZ));
    // Heights are negative below zero and depths positive, hence the sign change. With an outline
    // at -5, a model foot at -12 and a limit of 10, lowest becomes -12 and the result is min(12,
    // 10) = 10. A model height that is not finite is ignored, which would give 5 here.
    return std::min(-lowest, static_cast<double>(param.measuredDepthLimit));
}

// The group's end depth below its lowest point (its last mesh's), and
// with `startFromMesh` its start depth from its highest point.
void groupDepths3D(Scene& scene, const std::vector<Mesh*>& group, ContourParam& param,
                   bool startFromMesh)
{
    for (Mesh* mesh : group) {
        const auto [zmin, zmax] = workHeightRange(scene, mesh);
        // The typed end offset is added after the limit was applied: a measured depth of 10 and an
        // offset of 0.5 give 10.5 even when the limit is 10.
        param.endDepth = static_cast<float>(param.chamferEndDepth + measuredEndDepth(zmin, param));
        if (startFromMesh && param.alreadyChamfer)
            param.startDepth = static_cast<float>(param.chamferTipOffset + (zmax - zmin) - zmin);
    }
}

} // namespace

void PathGenerator::startProgress(size_t groups, const ContourParam& param, const QString& stage)
{
    Sigs* sigs = Sigs::get();
    sigs->sigProgressStage(stage, CalcTotalSteps(groups, param));
    // The layer loops carry this same counter on, so it restarts here, once the total has been
    // announced.
    progressStep = 1;
    sigs->sigProgress(progressStep);
    sigs->sigProgressVisible(true);
}

// Returns 0 when done or without a scene, -2 when an outline is open, -1 when no groups could be
// formed, and -5 from ProcessOffset when leftover rings cannot be grouped. The parameters are
// taken by value, so the depths measured per group in 3D do not reach the caller's copy. The
// further tools in contourParams are members, and their end depths do stay changed.
int PathGenerator::parseSelected_YK(ContourParam param, bool is3D)
{
    if (scene == nullptr)
        return 0;
    const int type = param.contourType;
    if (type == 3 || type == 4) {
        if (!allClosed(selectedMeshes))
            return -2;
        auto groups = groupMeshesForOffset(selectedMeshes, true);
        if (groups.empty())
            return -1;
        SortMeshes(groups, param);
        return ProcessOffset(groups, param, is3D);
    }
    // Each mesh becomes a group of its own, so outlines are not nested into regions here and open
    // ones are accepted.
    if (type == 6) {
        std::vector<Mesh*> meshes = selectedMeshes;
        SortMeshes_General(meshes, param);
        std::vector<std::vector<Mesh*>> groups;
        for (Mesh* mesh : meshes)
            groups.push_back({mesh});
        return ProcessContour(groups, param, is3D);
    }
    if (type == 5) {
        std::vector<Mesh*> meshes = selectedMeshes;
        // The changed path order serves the sorting alone; parse still receives the parameters as
        // they came in.
        ContourParam fromStart = param;
        fromStart.pathOrder = 0;
        SortMeshes_General(meshes, fromStart);
        for (Mesh* mesh : meshes)
            parse(mesh, param);
        return 0;
    }
    if (!allClosed(selectedMeshes))
        return -2;
    auto groups = groupMeshesForOffset(selectedMeshes, true);
    if (groups.empty())
        return -1;
    SortMeshes(groups, param);
    return ProcessNonContour(groups, param, is3D);
}

int PathGenerator::ProcessContour(const std::vector<std::vector<Mesh*>>& groups,
                                  ContourParam& param, bool is3D)
{
    startProgress(groups.size(), param, QStringLiteral("1/1"));
    for (const auto& group : groups) {
        if (!is3D) {
            parseClipper_YK(group, param, 0.0f, false);
            continue;
        }
        // The depths are written into the shared parameters before each group is cut, so measuring
        // and cutting must stay paired group by group.
        groupDepths3D(*scene, group, param, true);
        // A group whose end is not deeper than its start is skipped: start 3 and end 3 leave
        // nothing to cut.
        if (param.endDepth > param.startDepth)
            parseClipper_YK(group, param, 0.0f, true);
    }
    return 0;
}

int PathGenerator::ProcessNonContour(const std::vector<std::vector<Mesh*>>& groups,
                                     ContourParam& param, bool is3D)
{
    return ProcessContour(groups, param, is3D);
}

int PathGenerator::ProcessToolWithOffset(const std::vector<std::vector<Mesh*>>& groups,
                                         ContourParam& param, bool is3D)
{
    // The first tool is not in contourParams, hence the added one: two further tools show "1/3".
    const QString stage = QStringLiteral("1/%1").arg(contourParams.size() + 1);
    startProgress(groups.size(), param, stage);
    // The radius of the tool that follows goes into the offset of this one; 0 means that no tool
    // follows.
    const float next = contourParams.empty() ? 0.0f : CalcToolOffset(contourParams.front());
    for (const auto& group : groups) {
        if (is3D) {
            setRestDepths3D(group, param);
            if (param.endDepth > param.startDepth)
                parseClipper_YK(group, param, next, false);
        } else {
            parseClipper_YK(group, param, next, false);
        }
    }
    return 0;
}

// One measured height sets the end depth of the first tool and of the further tools, each with its
// own typed end offset. Start depths are left alone, unlike in groupDepths3D. In a group of
// several meshes the last one decides.
void PathGenerator::setRestDepths3D(const std::vector<Mesh*>& group, ContourParam& param)
{
    for (Mesh* mesh : group) {
        const double zmin = workHeightRange(*scene, mesh).first;
        param.endDepth = static_cast<float>(param.chamferEndDepth + measuredEndDepth(zmin, param));
        for (ContourParam& tool : contourParams)
            tool.endDepth =
                static_cast<float>(tool.chamferEndDepth + measuredEndDepth(zmin, param));
    }
}

// The first tool cuts the given groups. After that, each further tool takes the ring meshes left
// by the tool before it as its outlines, groups and sorts them, and cuts them in turn. The order
// of contourParams is therefore the order of cutting.
int PathGenerator::ProcessOffset(const std::vector<std::vector<Mesh*>>& groups, ContourParam& param,
                                 bool is3D)
{
    ProcessToolWithOffset(groups, param, is3D);
    for (size_t k = 0; k < contourParams.size(); ++k) {
        ++iteration;
        workMeshes.clear();
        genFirstClinestotempMeshes();
        workMeshes = tempMeshes;
        // No rings means that the previous tool left nothing to work on, so the remaining tools
        // are skipped and this counts as success. There is nothing to free, as tempMeshes is empty
        // too.
        if (workMeshes.empty())
            return 0;
        if (pathHelper) {
            // The previous tool's rings already live on as meshes, so the helper's list is emptied
            // before this tool adds its own.
            pathHelper->firstClines.clear();
            pathHelper->preOffsetEnabled = false;
        }
        auto restGroups = groupMeshesForOffset(workMeshes, true);
        if (restGroups.empty()) {
            freeRestMeshes();
            return -5;
        }
        SortMeshes(restGroups, param);
        // With two further tools, the first round passes the radius of contourParams[1] and the
        // second passes 0.
        const float next =
            k + 1 < contourParams.size() ? CalcToolOffset(contourParams[k + 1]) : 0.0f;
        for (const auto& group : restGroups) {
            if (is3D) {
                setRestDepths3D(group, param);
                const ContourParam& tool = contourParams[k];
                if (tool.endDepth > tool.startDepth)
                    parseClipper_YK(group, tool, next, true);
            } else {
                parseClipper_YK(group, contourParams[k], next, false);
            }
        }
        // The groups hold pointers to these meshes, so they can be freed only after the last group
        // is cut.
        freeRestMeshes();
    }
    return 0;
}

void PathGenerator::genFirstClinestotempMeshes()
{
    // The clones are made before the originals are deleted. Emptying firstRingMeshes then lets the
    // next tool's rings collect there without mixing with the outlines now being cut.
    for (Mesh* mesh : firstRingMeshes)
        tempMeshes.push_back(mesh->clone());
    for (Mesh* mesh : firstRingMeshes)
        delete mesh;
    firstRingMeshes.clear();
}

void PathGenerator::freeRestMeshes()
{
    // workMeshes holds the same pointers as tempMeshes, so it is only cleared; deleting through
    // both would free each mesh twice.
    for (Mesh* mesh : tempMeshes)
        delete mesh;
    tempMeshes.clear();
    workMeshes.clear();
}
