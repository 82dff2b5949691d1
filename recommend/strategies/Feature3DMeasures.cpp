// What the 3D feature strategy measures of a selection: the tallest upright
// wall, the smallest rounded vertical corner, a contour's depth and the
// floor allowance of the operation.
#include "recommend/strategies/Feature3DToolStrategy.h"

#include "recommend/context/RecommendContext.h"
#include "recommend/detect/RoundCornerDetector.h"

#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/services/MeshDepths.h"

namespace {

// The least concave wall diameter the wall measure takes, for every stage.
constexpr double kVerticalFaceThreshold = 3.2;
constexpr float kRoughingCornerThreshold = 3.2f;
// What the depth of a set of meshes answers when it found none, or found
// several that disagree.
constexpr double kNoMeshDepth = RecommendContext::kNoDepth;
constexpr double kMixedDepth = 123456789.0;

} // namespace

StepFaceSelection::VerticalToolMetric
Feature3DToolStrategy::computeVerticalToolMetric(const Feature3DRecommendParams& request)
{
    // The stored faces are only the fallback for finishing: a non-empty live selection replaces
    // them outright, without merging, while an empty one leaves them standing. Other stages never
    // read the live selection.
    StepFaceSelectionMap faces = request.faceSelection;
    if (request.stage == QLatin1String("finishing")) {
        StepFaceSelectionMap current = StepFaceSelection::captureCurrentStepFaceSelectionMap();
        if (!current.empty())
            faces = std::move(current);
    }
    if (!faces.empty())
        return StepFaceSelection::getMaxVerticalToolMetricFromFaceSelection(faces,
                                                                            kVerticalFaceThreshold);
    if (!request.objectIds.empty())
        return StepFaceSelection::getMaxVerticalToolMetricFromObjects(request.objectIds,
                                                                      kVerticalFaceThreshold);
    // Callers test the metric's found flag together with its height before using it, so this
    // default record ends in their own error or fallback.
    return {};
}

std::pair<bool, double>
Feature3DToolStrategy::finishingCutDepth(const Feature3DRecommendParams& request)
{
    RecommendContext* context = RecommendContext::current();
    if (!context)
        return {false, 0.0};
    // The stage is not tested here, so the live selection wins for whoever calls; recommendPocket
    // calls this for finishing alone and keeps the larger of this depth and the tallest wall.
    StepFaceSelectionMap faces = request.faceSelection;
    if (StepFaceSelectionMap current = StepFaceSelection::captureCurrentStepFaceSelectionMap();
        !current.empty())
        faces = std::move(current);
    const double depth = context->deepestCutDepth(faces, request.objectIds);
    // The negated comparison also turns away NaN, which a plain depth <= 0.0 would let through.
    // The mixed marker is a large positive number, so it passes the sign test and has to be
    // compared by value.
    if (!(depth > 0.0) || depth == kNoMeshDepth || depth == kMixedDepth)
        return {false, 0.0};
    return {true, depth};
}

// A negative result means no corner limit. recommendMainTool relies on that sign: it takes the
// smaller of corner and outline only when the corner is at least 0, and otherwise uses the outline
// alone.
float Feature3DToolStrategy::computeMinCornerRadius(const Feature3DRecommendParams& request)
{
    Scene* scene = RecommendContext::currentScene();
    if (!scene)
        return -1.0f;
    std::vector<Mesh*> meshes;
    for (const std::string& id : resolveMeshIdsForBounds(request)) {
        Mesh* mesh = scene->getMeshById(id);
        // The edge lines of a STEP model are no surface to measure.
        if (mesh && !(mesh->kind & MeshType::StepEdges))
            meshes.push_back(mesh);
    }
    if (meshes.empty())
        return -1.0f;
    const float threshold =
        request.stage == QLatin1String("roughing") ? kRoughingCornerThreshold : 0.0f;
    RoundCornerDetector detector;
    return detector.detectVerticalFace_3D(meshes, threshold, false);
}

std::pair<bool, double>
Feature3DToolStrategy::computeContourMachiningDepth(const std::vector<std::string>& ids)
{
    RecommendContext* context = RecommendContext::current();
    if (ids.empty() || !context)
        return {false, 0.0};
    const double depth = context->depthFromMeshBounds(ids);
    if (!(depth > 0.0) || depth == kNoMeshDepth || depth == kMixedDepth)
        return {false, 0.0};
    return {true, depth};
}

std::pair<bool, double>
Feature3DToolStrategy::computeContourMachiningDepth(const Feature3DRecommendParams& request)
{
    // An outline measure that finds nothing, or nothing positive, is no failure: control falls
    // through to the bounds of the selected objects.
    if (request.aroundWholeModels && !request.modelMeshIds.empty()) {
        const double depth = meshdepths::lowestInsideOutlines(
            RecommendContext::currentScene(), request.modelMeshIds, request.objectIds);
        if (depth != meshdepths::kNoDepth && depth > 0.0)
            return {true, depth};
    }
    return computeContourMachiningDepth(request.objectIds);
}

double Feature3DToolStrategy::resolveZReserveThickness(const QString& operation)
{
    // The match is on the exact operation name, so callers must settle the operation before asking
    // for the allowance.
    if (operation != QLatin1String("3d_feature_roughing"))
        return 0.0;
    const int metalDuty =
        ProjectManager::getInstance().getProjectInfo().stStockInfo.material.metalDuty;
    // The main tool's depth counts this twice for large holes: a hole 10 mm deep asks for 10.2 mm
    // when metalDuty is 1 and 10.8 mm otherwise.
    return metalDuty == 1 ? 0.1 : 0.4;
}
