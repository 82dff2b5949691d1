// The older 2D pipeline: 2D drills, 2D chamfers and the contours, pockets
// (with rest rounds by further tools) and plain passes that reach it, with
// its own layer plan built on the offset engine's plain pass builder.

#include "toolpath/engine/DepthLayerLoop.h"
#include "toolpath/engine/GroupOrdering.h"
#include "toolpath/engine/GroupTabs.h"
#include "toolpath/engine/LayerRules.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// A null entry counts as open, so the callers answer it with -2 before anything dereferences it.
// An empty list passes, and the empty group list that follows turns it into -1.
bool everyOutlineClosed(const std::vector<Mesh*>& meshes)
{
    return std::all_of(meshes.begin(), meshes.end(),
                       [](Mesh* mesh) { return mesh != nullptr && mesh->bCloseOrOpenGraphic(); });
}

// Progress total of the older pipeline: a step-down of 0 counts as no
// layer.
int olderProgressTotal(size_t count, const ContourParam& param)
{
    if (param.stepDown == 0.0f)
        return 0;
    return LayerRules::totalSteps(count, param);
}

// Starts a stage: the total goes out first, then the shared counter goes back to 1, so each stage
// counts from its own beginning. Later stages pass show as false because the first one has already
// made the progress visible.
void announceStage(const QString& stage, int total, int& progressStep, bool show)
{
    Sigs* sigs = Sigs::get();
    sigs->sigProgressStage(stage, total);
    progressStep = 1;
    sigs->sigProgress(progressStep);
    if (show)
        sigs->sigProgressVisible(true);
}

} // namespace

int PathGenerator::parseSelected_2D(const ContourParam& param)
{
    // Both this method and olderPocket() dereference scene to sort, and olderPocket() relies on
    // this check.
    if (scene == nullptr)
        return 0;
    const int type = param.contourType;
    if (type == 5) {
        // This sorts the member itself, so selectedMeshes keeps the drilling order after the call;
        // the type 6 branch below sorts a copy.
        GroupOrdering::sortDrillMeshes(*scene, selectedMeshes, param);
        for (Mesh* mesh : selectedMeshes)
            parse(mesh, param);
        return 0;
    }
    if (type == 6) {
        std::vector<Mesh*> meshes = selectedMeshes;
        GroupOrdering::sortMeshesFromFirstVertex(*scene, meshes, param);
        announceStage(QStringLiteral("1/1"), olderProgressTotal(meshes.size(), param), progressStep,
                      true);
        // Each mesh goes in as a group of its own: nesting plays no part, and open outlines are
        // accepted because the closed check comes further down.
        for (Mesh* mesh : meshes)
            parseClipper({mesh}, param, 0.0f);
        return 0;
    }
    if (type == 3 || type == 4)
        return olderPocket(param);
    if (!everyOutlineClosed(selectedMeshes))
        return -2;
    auto groups = groupMeshesForOffset(selectedMeshes, true);
    if (groups.empty())
        return -1;
    GroupOrdering::sortGroups(*scene, groups, param);
    announceStage(QStringLiteral("1/1"), olderProgressTotal(groups.size(), param), progressStep,
                  true);
    for (const auto& group : groups)
        parseClipper(group, param, 0.0f);
    return 0;
}

// Cuts the selection with the first tool, then runs one round for each record in contourParams on
// what is left. With two further tools the stages read 1/3, 2/3 and 3/3. Open outlines give -2, no
// groups -1, and rest meshes that form no group -5.
int PathGenerator::olderPocket(const ContourParam& param)
{
    freeRestMeshes();
    if (!everyOutlineClosed(selectedMeshes))
        return -2;
    auto groups = groupMeshesForOffset(selectedMeshes, true);
    if (groups.empty())
        return -1;
    GroupOrdering::sortGroups(*scene, groups, param);
    const size_t further = contourParams.size();
    const int total = olderProgressTotal(groups.size(), param);
    announceStage(QStringLiteral("1/%1").arg(further + 1), total, progressStep, true);
    // Each round is told the offset of the tool that follows it, and the last one gets 0. With two
    // further tools the first round gets that of contourParams[0], the second that of
    // contourParams[1], the third 0. front() needs a non-empty list, hence the test.
    const float firstNext = further == 0 ? 0.0f : CalcToolOffset(contourParams.front());
    for (const auto& group : groups)
        parseClipper(group, param, firstNext);
    for (size_t k = 0; k < further; ++k) {
        ++iteration;
        workMeshes.clear();
        genFirstClinestotempMeshes();
        // Only pointers are copied: tempMeshes owns the meshes, so they must not be deleted
        // through workMeshes.
        workMeshes = tempMeshes;
        // The earlier tools left nothing to machine: their passes stand.
        if (workMeshes.empty())
            return 0;
        if (pathHelper) {
            pathHelper->firstClines.clear();
            pathHelper->preOffsetEnabled = false;
        }
        auto restGroups = groupMeshesForOffset(workMeshes, true);
        if (restGroups.empty()) {
            freeRestMeshes();
            return -5;
        }
        GroupOrdering::sortRestGroups(*scene, restGroups, param);
        announceStage(QStringLiteral("%1/%2").arg(k + 2).arg(further + 1), total, progressStep,
                      false);
        const float next = k + 1 < further ? CalcToolOffset(contourParams[k + 1]) : 0.0f;
        for (const auto& group : restGroups)
            parseClipper(group, contourParams[k], next);
        // restGroups points at these meshes, so they can go only after the last group of the round
        // is cut.
        freeRestMeshes();
    }
    return 0;
}

// Refills polygons from one group and runs the layers on it. Group order is kept, so the outer
// outline stays in front of its holes; a mesh without points is left out.
void PathGenerator::parseClipper(std::vector<Mesh*> group, const ContourParam& param,
                                 float nextToolRadius)
{
    if (group.empty())
        return;
    polygons.clear();
    for (Mesh* mesh : group) {
        glm::polygon outline = getLineClipper(mesh, true);
        if (!outline.points.empty())
            polygons.push_back(std::move(outline));
    }
    if (polygons.empty())
        return;
    GroupTabs::Rules tabRules;
    tabRules.needsOutlineMesh = true;
    tabRules.thicknessFromEveryRecord = true;
    // A false result adds no geometry for this group, and the caller carries on with the next one.
    if (!runOffsetLayers(group, param, nextToolRadius, param.supports, tabRules,
                         &PathHelper::genOffsetPathVertex))
        return;
    genGCodeGeometryToScene(param);
}
