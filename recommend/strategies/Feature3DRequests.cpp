// The 3D cards' requests on their way to the rule engine's front end: each
// settles its stage, operation, depth, corner and floor allowance, writes
// them back to the card's request and sends a completed copy.
#include "recommend/strategies/Feature3DToolStrategy.h"

#include "recommend/ToolRecommendationAPI.h"
#include "recommend/strategies/FixedRuleResponses.h"
#include "recommend/strategies/Graph2DToolStrategy.h"

#include "project/ProjectManager.h"

#include <algorithm>

namespace {

using Status = ToolRecommendationStatus;

ToolRecommendationResponse featureFailure(const Feature3DRecommendParams& request,
                                          const QString& stage, const QString& message,
                                          const QStringList& reasons = {})
{
    ToolRecommendationResponse response;
    response.status = Status::InvalidInput;
    response.failure = ToolRecommendationAPI::makeFailureInfo(
        Status::InvalidInput, request.toolpathName, stage, 0, 0, reasons);
    if (!message.isEmpty())
        response.failure.message = message;
    return response;
}

// The copy that is sent, with the project's facts; false (and `failed`
// set) when the material or the chucks are missing.
bool completeFromProject(Feature3DRecommendParams& working, const QString& stage,
                         ToolRecommendationResponse& failed)
{
    Feature3DToolStrategy::fillProjectContext(working);
    if (working.materialId.isEmpty()) {
        failed = featureFailure(working, stage,
                                FixedRule::text("Workpiece material is not set. Please configure "
                                                "material in project settings first."));
        return false;
    }
    if (working.chuckDiameters.isEmpty()) {
        failed = featureFailure(working, stage,
                                FixedRule::text("Chuck diameter is not set. Please configure "
                                                "chuck diameter in project settings first."));
        return false;
    }
    return true;
}

QString noVerticalFace()
{
    return FixedRule::text("No valid vertical face found for the current selection.");
}

QString noObjects()
{
    return FixedRule::text(
        "No valid machining objects selected. Please select objects for this toolpath first.");
}

// The checks every request ends with: something to measure, and a box.
ToolRecommendationResponse measureAndSend(const Feature3DRecommendParams& working,
                                          const QString& stage)
{
    const std::vector<std::string> ids = Feature3DToolStrategy::resolveMeshIdsForBounds(working);
    if (ids.empty())
        return featureFailure(working, stage, noObjects());
    if (!Graph2DToolStrategy::computeSelectionBounds(ids).valid)
        return featureFailure(
            working, stage,
            FixedRule::text("No valid selection bounding box for 3D tool recommendation."),
            {FixedRule::text("Unable to compute XY bounds from the selected objects.")});
    return ToolRecommendationAPI::recommend3DFeature(working);
}

// The caller's request takes what the sent copy worked out (its stage,
// operation, contour mode, allowance, depth and corner), so that its card
// shows what was asked. The copy differs from the request only in these and
// in the project's facts, which the request does not keep.
void keepWorkedOut(const Feature3DRecommendParams& working, Feature3DRecommendParams& request)
{
    request.stage = working.stage;
    request.operation = working.operation;
    request.contourMode = working.contourMode;
    request.zReserveThickness = working.zReserveThickness;
    request.machiningDepth = working.machiningDepth;
    request.minCornerRadius = working.minCornerRadius;
}

bool isNoDepth(double depth)
{
    return !(depth > 0.0) || depth == -99999.0 || depth == 123456789.0;
}

} // namespace

ToolRecommendationResponse Feature3DToolStrategy::recommendPocket(Feature3DRecommendParams& request)
{
    Feature3DRecommendParams working = request;
    const QString stage = working.stage;
    ToolRecommendationResponse failed;
    if (!completeFromProject(working, stage, failed))
        return failed;
    const float corner = computeMinCornerRadius(working);
    const bool finishing = stage == QLatin1String("finishing");
    const StepFaceSelection::VerticalToolMetric metric = computeVerticalToolMetric(working);
    double depth = metric.maxHeight;
    if (!(metric.found && metric.maxHeight > 0.0) && !finishing)
        return featureFailure(working, stage, noVerticalFace());
    // The finishing ball follows every chosen face down to the lowest: its
    // flute must reach that deep, as the generation's reach rule asks, not
    // only the tallest upright wall.
    if (finishing) {
        if (const std::pair<bool, double> cut = finishingCutDepth(working); cut.first)
            depth = std::max(depth, cut.second);
    }

    working.operation =
        finishing ? QStringLiteral("3d_feature_finishing") : QStringLiteral("3d_feature_roughing");
    working.zReserveThickness = resolveZReserveThickness(working.operation);
    working.minCornerRadius = corner;
    working.machiningDepth = depth;
    keepWorkedOut(working, request);
    return measureAndSend(working, stage);
}

ToolRecommendationResponse
Feature3DToolStrategy::recommendHoleMilling(Feature3DRecommendParams& request)
{
    const QString stage = QStringLiteral("hole_milling");
    Feature3DRecommendParams working = request;
    ToolRecommendationResponse failed;
    if (!completeFromProject(working, stage, failed))
        return failed;
    if (!(working.machiningDepth > 0.0))
        return featureFailure(
            working, stage,
            FixedRule::text("Unable to compute hole depth from the current selection."));
    // A radius of exactly 0 is a measured hole; negative or NaN is none.
    if (!(working.minCornerRadius >= 0.0f))
        return featureFailure(
            working, stage,
            FixedRule::text("Unable to compute hole diameter from the current selection."));

    working.stage = stage;
    working.operation = QStringLiteral("3d_feature_hole_milling");
    working.contourMode.clear();
    working.zReserveThickness = resolveZReserveThickness(working.operation);
    keepWorkedOut(working, request);
    return measureAndSend(working, stage);
}

ToolRecommendationResponse
Feature3DToolStrategy::recommendRoughingOpening(Feature3DRecommendParams& request)
{
    Feature3DRecommendParams working = request;
    ToolRecommendationResponse failed;
    if (!completeFromProject(working, request.stage, failed))
        return failed;
    if (!(working.machiningDepth > 0.0)) {
        const StepFaceSelection::VerticalToolMetric metric = computeVerticalToolMetric(working);
        if (!(metric.found && metric.maxHeight > 0.0))
            return featureFailure(working, request.stage, noVerticalFace());
        working.machiningDepth = metric.maxHeight;
    }
    const QString stage = QStringLiteral("roughing");
    working.stage = stage;
    working.operation = QStringLiteral("3d_feature_roughing");
    working.minCornerRadius = -1.0f;
    working.zReserveThickness = resolveZReserveThickness(working.operation);
    keepWorkedOut(working, request);
    return measureAndSend(working, stage);
}

ToolRecommendationResponse
Feature3DToolStrategy::recommendContour(Feature3DRecommendParams& request)
{
    Feature3DRecommendParams working = request;
    ToolRecommendationResponse failed;
    if (!completeFromProject(working, request.stage, failed))
        return failed;
    if (working.objectIds.empty())
        return featureFailure(working, request.stage, noObjects());
    double depth = 0.0;
    if (!working.cutThrough) {
        const std::pair<bool, double> measured = computeContourMachiningDepth(working);
        depth = measured.second;
        if (!measured.first || isNoDepth(depth))
            return featureFailure(
                working, request.stage,
                FixedRule::text("Unable to compute machining depth from the selected objects."));
    } else {
        depth = ProjectManager::getInstance().getProjectInfo().stStockInfo.height;
        if (!(depth > 0.0))
            return featureFailure(
                working, request.stage,
                FixedRule::text("Unable to compute machining depth from the stock height."));
    }

    const QString stage = QStringLiteral("contour");
    working.machiningDepth = depth;
    working.stage = stage;
    working.operation = QStringLiteral("3d_feature_contour");
    working.contourMode = QStringLiteral("boundary");
    working.zReserveThickness = resolveZReserveThickness(working.operation);
    keepWorkedOut(working, request);
    return measureAndSend(working, stage);
}
