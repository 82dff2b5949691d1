// The selection entry: closed outlines grouped into regions, ordered, then
// the V-carve stage and one clearing stage per stored record; or one plain
// pass per selected mesh.
#include "toolpath/special/vcarvegen/VcarveGenerator.h"

#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/MeshOutlines.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/special/OutlineGrouping.h"
#include "toolpath/special/vcarvegen/VcarveRegionOrder.h"
#include "toolpath/special/vcarvegen/VcarveRules.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <glm/matrix.hpp>

#include <cmath>
#include <cstdlib>

namespace {

// Tells the progress display which stage of how many runs, and restarts
// its counter.
void announceStage(int stage, int stages, int count, int32_t& progress)
{
    Sigs* sigs = Sigs::get();
    sigs->sigProgressStage(QStringLiteral("%1/%2").arg(stage).arg(stages), count);
    progress = 1;
    sigs->sigProgress(progress);
}

float randomShare()
{
    return static_cast<float>(std::rand()) * 4.656612873077393e-10f; // 2^-31
}

} // namespace

int32_t VcarveGenerator::ParseSelected(const VcarveParam& vparam)
{
    if (scene == nullptr)
        return kDone;
    if (vparam.onLine != 0) {
        for (Mesh* mesh : scene->selectedMeshes)
            parse(mesh, vparam);
        return kDone;
    }

    selection = scene->selectedMeshes;
    for (Mesh* mesh : selection) {
        // A mesh without geometry has no outline to close.
        if (mesh == nullptr || mesh->geometry == nullptr || !mesh->bCloseOrOpenGraphic())
            return kNotClosed;
    }

    // The V-carve stage.
    std::vector<std::vector<Mesh*>> groups = groupMeshesForOffset(selection);
    if (groups.empty())
        return kNoRegion;
    orderVcarveRegions(groups, vparam, *scene, VcarveStage::Carving);
    const int stages = static_cast<int>(clears.size()) + 1;
    const int count = VcarveRules::progressCount(vparam, static_cast<int>(groups.size()));
    announceStage(1, stages, count, progress);
    Sigs::get()->sigProgressVisible(true);
    const float firstRadius = clears.empty() ? 0.0f : VcarveRules::clearingRadius(clears.front());
    double vInset = 0.0;
    for (const std::vector<Mesh*>& group : groups)
        vInset = ParseClipper_MeshV(group, vparam, firstRadius);
    const double vFinalInset =
        static_cast<double>(-vparam.positionOffset - VcarveRules::tanDegrees(vparam.halfAngle) *
                                                         std::fabs(vparam.finishStepDown));

    // One clearing stage per stored record; the V stage's first rings join
    // the first one's selection.
    for (size_t k = 0; k < clears.size(); ++k) {
        selection = scene->selectedMeshes;
        selection.insert(selection.end(), previewMeshes.begin(), previewMeshes.end());
        if (pathHelper)
            pathHelper->firstClines.clear();
        groups = groupMeshesForOffset(selection);
        if (groups.empty())
            return kNoClearingRegion;
        orderVcarveRegions(groups, vparam, *scene, VcarveStage::Clearing);
        announceStage(static_cast<int>(k) + 2, stages, count, progress);
        const float radius =
            k + 1 < clears.size() ? VcarveRules::clearingRadius(clears[k + 1]) : 0.0f;
        // Copied: a stage may not change the list it runs over.
        const ClearParamF clear = clears[k];
        for (const std::vector<Mesh*>& group : groups)
            ParseClipper_MeshC(vInset, vFinalInset, static_cast<double>(vparam.stepDown), group,
                               clear, radius);
        destroyPreviewMeshes();
    }
    return kDone;
}

void VcarveGenerator::parse(Mesh* mesh, const ParamF& pf)
{
    if (mesh == nullptr || scene == nullptr)
        return;
    GetPolys({mesh});
    if (regions.empty())
        return;
    PathHelper& helper = preparePathHelper();
    if (pf.stepDown == 0.0f)
        return;
    const float depth = std::fabs(pf.endDepth - pf.startDepth);
    const int layers = VcarveRules::layerCount(pf);
    const VcarveRules::PlainPass pass =
        VcarveRules::plainPass(pf, VcarveRules::reachByIncludedAngle(pf, depth));
    if (pass.usable && layers > 0) {
        const float delta = -depth / static_cast<float>(layers);
        for (int h = 1; h <= layers; ++h) {
            PathContant::working_height =
                static_cast<double>(static_cast<float>(h) * delta - pf.startDepth);
            helper.genPathVertexFromPolygons(regions, pass.type, pf.parallelAngle, pass.spacing,
                                             pass.offset);
        }
    }
    GenGCodeGeometryToScene(pf);
}

void VcarveGenerator::GetPolys(const std::vector<Mesh*>& meshes)
{
    regions.clear();
    bounds = glm::AABB();
    if (scene == nullptr)
        return;
    const glm::mat4 toWork = glm::inverse(OffsetEngine::activeCoordinateMatrix(*scene));
    for (Mesh* mesh : meshes)
        OffsetEngine::collectOutlines(mesh, toWork, regions, bounds);
}

std::vector<std::vector<Mesh*>>
VcarveGenerator::groupMeshesForOffset(const std::vector<Mesh*>& meshes)
{
    std::vector<std::vector<Mesh*>> groups = SpecialPaths::groupMeshesForOffset(meshes);
    // Each region in a colour of its own, its holes a shade darker.
    for (const std::vector<Mesh*>& group : groups) {
        const float r = randomShare();
        const float g = randomShare();
        const float b = randomShare();
        for (size_t k = 0; k < group.size(); ++k) {
            const float shade = k == 0 ? 1.0f : 0.85f;
            group[k]->setColor(glm::vec3(r, g, b) * shade, true);
        }
    }
    return groups;
}

std::vector<int> VcarveGenerator::computeInsideOrNot(const std::vector<Mesh*>& meshes)
{
    return SpecialPaths::computeInsideOrNot(meshes);
}

std::pair<int, float> VcarveGenerator::contain2D(Mesh* a, Mesh* b)
{
    return SpecialPaths::contain2D(a, b);
}
