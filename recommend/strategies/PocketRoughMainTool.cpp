// The pocket roughing's engine-backed roles: the main tool, its narrowing
// to the diameters that fit every model, and the small-hole tool.
#include "recommend/strategies/PocketRoughToolStrategy.h"

#include "recommend/ToolRecommendationAPI.h"
#include "recommend/strategies/Feature3DToolStrategy.h"
#include "recommend/strategies/FixedRuleResponses.h"
#include "recommend/strategies/PocketRoughResponses.h"

#include "recommend/context/RecommendContext.h"

#include "cad/step/selection/MaxVerticalToolMetric.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/heightmap/pocket/PocketRoughSmallHoleMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Status = ToolRecommendationStatus;
using PocketRoughAnswer::usable;

constexpr double kDepthTolerance = 1e-6;
constexpr double kDiameterTolerance = 0.001;

int stockMetalDuty()
{
    return ProjectManager::getInstance().getProjectInfo().stStockInfo.material.metalDuty;
}

// The walls the main tool must reach: those of the rough faces, leaving out
// the holes' own faces and walls that span the whole model.
StepFaceSelection::VerticalToolMetric roughWallMetric(const Feature3DRecommendParams& request,
                                                      const PocketRoughFacts& facts)
{
    StepFaceSelection::StepVerticalFaceFilterOptions options;
    options.minConcaveDiameter = 3.2;
    // A wall from the part's foot to its top (a step on the outline) has
    // the layers beside it wherever the stock reaches past the outline,
    // down to the lowest face the roughing clears, never to the foot.
    options.excludeFullHeightWalls = false;
    options.fullHeightWallsDownToAnchors = true;
    options.excludedFaceIds = facts.holeAnalysisFaceSelection;
    options.requireAnchorContact = true;
    // A large hole's floor is no anchor: the main tool meets it down the
    // hole from its rim (the large holes' own depth), not beside a wall
    // that runs to the part's foot.
    options.anchorFaceIds = facts.wallAnchorFaceSelection.empty() ? facts.roughFaceSelection
                                                                  : facts.wallAnchorFaceSelection;
    if (!request.faceSelection.empty())
        return StepFaceSelection::getMaxVerticalToolMetricFromFaceSelection(request.faceSelection,
                                                                            options);
    if (!request.objectIds.empty())
        return StepFaceSelection::getMaxVerticalToolMetricFromObjects(request.objectIds, options);
    return {};
}

// The world boxes of the objects' surfaces (the edge lines of a STEP
// model are none), each object once.
std::vector<glm::AABB> objectBounds(Scene* scene, const std::vector<std::string>& ids)
{
    std::vector<glm::AABB> boxes;
    for (const std::string& id : ids) {
        Mesh* mesh = scene ? scene->getMeshById(id) : nullptr;
        if (!mesh || (mesh->kind & MeshType::StepEdges))
            continue;
        const glm::AABB bounds = mesh->getWorldBounds();
        if (!bounds.isEmpty())
            boxes.push_back(bounds);
    }
    return boxes;
}

// Half the narrowest side of the objects' outlines: a main tool wider than
// the smallest part cannot shape it (a 6 mm cutter round a 3 x 2 mm part
// cuts no side of it true), so no recommended radius exceeds it. Negative
// where no outline can be told.
float narrowestOutlineRadius(const std::vector<std::string>& ids)
{
    float narrowest = std::numeric_limits<float>::infinity();
    for (const glm::AABB& bounds : objectBounds(RecommendContext::currentScene(), ids))
        narrowest = std::min({narrowest, bounds.max.x - bounds.min.x, bounds.max.y - bounds.min.y});
    return std::isfinite(narrowest) && narrowest > 0.0f ? 0.5f * narrowest : -1.0f;
}

// The depth the main tool's flute must reach, before the engine takes off
// the roughing's reserve in Z. The large holes' contour takes this cutter
// after the roughing has cleared the part down to the holes' rims, leaving
// at most the reserve on them: the cutter meets material from there to the
// hole's bottom, the hole's own depth below its rim with the reserve, as
// the generation's check of the flute asks (ui/design/HoleContourReach.h).
// So the reserve goes in twice: once for the engine to take off, once for
// what the roughing leaves on the rim.
// Not the depth below the stock's top: a hole in a base under higher steps
// would ask one cutter to fit the hole and reach past the steps' height.
double mainToolDepth(const StepFaceSelection::VerticalToolMetric& metric,
                     const PocketRoughFacts& facts, double reserve)
{
    double depth = metric.found && usable(metric.maxHeight) ? std::max(metric.maxHeight, 0.0) : 0.0;
    if (facts.hasLargeHoles)
        depth = std::max(depth, facts.largeHoleDepth + 2.0 * reserve);
    if (facts.topFacingDepthValid) {
        if (usable(facts.topFacingDepth) && facts.topFacingDepth > 0.0)
            depth = std::max(depth, facts.topFacingDepth);
        // Flat surfaces below the stock top: their drop is the depth.
        if ((!usable(depth) || depth <= kDepthTolerance) && usable(facts.topFacingOffset) &&
            facts.topFacingOffset < -kDepthTolerance)
            depth = -facts.topFacingOffset;
    }
    return depth;
}

bool positive(double value)
{
    return usable(value) && value > 0.0;
}

// The small-hole cutter the library lacks: narrow enough for the smallest
// small hole, its flute as long as the holes are deep.
QString smallHoleCutterWanted(const PocketRoughFacts& facts)
{
    return FixedRule::text("The smallest small hole is %1 mm across and the small holes are %2 mm "
                           "deep. Add a cutter at most %3 mm across whose flute reaches %2 mm, "
                           "then recommend again.")
        .arg(QString::number(facts.smallHoleMinSize, 'f', 3),
             QString::number(facts.smallHoleDepth, 'f', 2),
             QString::number(facts.smallHoleFitDiameter, 'f', 3));
}

} // namespace

QString PocketRoughToolStrategy::roleLabel(const QString& toolpathName, const QString& role)
{
    QString label;
    if (role == QLatin1String("roughing"))
        label = FixedRule::text("Main Tool");
    else if (role == QLatin1String("small_hole"))
        label = FixedRule::text("Small Hole Tool");
    else if (role == QLatin1String("top_clearance"))
        label = FixedRule::text("Top Clearance Tool");
    else
        return toolpathName;
    QString base = toolpathName;
    const int dash = base.lastIndexOf(QLatin1Char('-'));
    if (dash >= 0) {
        bool number = false;
        base.mid(dash + 1).trimmed().toLongLong(&number, 10);
        if (number)
            base = base.left(dash).trimmed();
    }
    return base.isEmpty() ? label : QStringLiteral("%1 / %2").arg(base, label);
}

double
PocketRoughToolStrategy::mainToolReach(const Feature3DRecommendParams& request,
                                       const PocketRoughToolRecommendationBuildResult& analysis)
{
    const PocketRoughFacts facts = pocketRoughFacts(analysis);
    if (!facts.analysisValid || !facts.holesClassified ||
        (facts.hasLargeHoles && (!facts.largeHoleDepthValid || !positive(facts.largeHoleDepth))) ||
        (facts.hasTopFacingFeature && !facts.topFacingDepthValid))
        return -1.0;
    Feature3DRecommendParams working = request;
    working.stage = QStringLiteral("roughing");
    working.operation = QStringLiteral("3d_feature_roughing");
    const double depth = mainToolDepth(
        roughWallMetric(working, facts), facts,
        Feature3DToolStrategy::resolveZReserveThickness(QStringLiteral("3d_feature_roughing")));
    return positive(depth) ? depth : -1.0;
}

ToolRecommendationResponse
PocketRoughToolStrategy::recommendMainTool(Feature3DRecommendParams& request,
                                           const PocketRoughToolRecommendationBuildResult& analysis)
{
    const PocketRoughFacts facts = pocketRoughFacts(analysis);
    const QString role = QStringLiteral("roughing");
    const auto fail = [&](const char* message) {
        return PocketRoughAnswer::failure(Status::InvalidInput, request.toolpathName, role, 0,
                                          FixedRule::text(message));
    };
    Feature3DRecommendParams working = request;
    working.stage = role;
    working.operation = QStringLiteral("3d_feature_roughing");
    if (!facts.analysisValid)
        return fail("Unable to analyze Pocket Rough hole features.");
    if (!facts.holesClassified)
        return fail("Some holes could not be classified reliably. Please check overlapping or "
                    "ambiguous hole geometry.");
    if (facts.hasLargeHoles) {
        if (!facts.largeHoleMinSizeValid || !positive(facts.largeHoleMinSize))
            return fail("Unable to determine the minimum size of the large-hole group.");
        if (!facts.largeHoleDepthValid || !positive(facts.largeHoleDepth))
            return fail("Unable to determine the machining depth of the large-hole group.");
    }

    float corner = Feature3DToolStrategy::computeMinCornerRadius(working);
    if (const float outline =
            narrowestOutlineRadius(Feature3DToolStrategy::resolveMeshIdsForBounds(working));
        outline >= 0.0f)
        corner = corner >= 0.0f ? std::min(corner, outline) : outline;
    if (facts.hasLargeHoles) {
        // The main tool must also enter the narrowest large hole.
        const float half = static_cast<float>(facts.largeHoleMinSize) * 0.5f;
        corner = corner >= 0.0f ? std::min(corner, half) : half;
    }
    working.minCornerRadius = corner;

    const StepFaceSelection::VerticalToolMetric metric = roughWallMetric(working, facts);
    if (facts.hasTopFacingFeature && !facts.topFacingDepthValid)
        return fail("Unable to determine the machining depth of the Pocket Rough processing "
                    "surfaces.");
    const double reserve =
        Feature3DToolStrategy::resolveZReserveThickness(QStringLiteral("3d_feature_roughing"));
    const double depth = mainToolDepth(metric, facts, reserve);
    if (!positive(depth))
        return fail(facts.hasTopFacingFeature
                        ? "The selected top-facing surfaces have no material removal depth "
                          "relative to the stock top."
                        : "No top-facing Pocket Rough machining feature was found for the "
                          "current selection.");

    working.machiningDepth = depth;
    working.zReserveThickness = reserve;
    working.metalDutyFilter = stockMetalDuty();
    request = working;
    return ToolRecommendationAPI::recommend3DFeature(working);
}

ToolRecommendationResponse PocketRoughToolStrategy::refineMainToolBySuitableDiameters(
    const ToolRecommendationResponse& response, const std::vector<float>& diameters,
    bool diametersKnown, const QString& toolpathName)
{
    if (!ToolRecommendationAPI::hasValidRecommendedTool(response))
        return response;
    const RecommendedToolResult& first = response.results.first();
    QList<Tool> candidates;
    for (const Tool& tool : QList<Tool>{first.tool} + first.alternatives) {
        const bool seen = std::any_of(candidates.begin(), candidates.end(),
                                      [&](const Tool& c) { return c.getId() == tool.getId(); });
        if (!tool.getId().isEmpty() && !seen)
            candidates << tool;
    }
    const QString role = QStringLiteral("roughing");
    if (!diametersKnown)
        return PocketRoughAnswer::failure(
            Status::InvalidInput, toolpathName, role, candidates.size(),
            FixedRule::text("Unable to determine suitable Main Tool diameters for all selected "
                            "models."));
    QList<Tool> kept;
    for (const Tool& tool : candidates) {
        const double d = tool.getDiameter();
        const bool fits =
            positive(d) && std::any_of(diameters.begin(), diameters.end(), [d](float s) {
                return usable(s) && std::abs(d - static_cast<double>(s)) <= kDiameterTolerance;
            });
        if (fits)
            kept << tool;
    }
    if (kept.isEmpty()) {
        ToolRecommendationResponse none = PocketRoughAnswer::failure(
            Status::NoMatchingTool, toolpathName, role, candidates.size(),
            FixedRule::text("No recommended Main Tool diameter can machine all selected models."));
        none.failure.rejectedCount = candidates.size();
        return none;
    }
    const Tool chosen = kept.takeFirst();
    return PocketRoughAnswer::success(chosen, kept, first.role, first.operation);
}

ToolRecommendationResponse PocketRoughToolStrategy::recommendSmallHoleTool(
    const Feature3DRecommendParams& request,
    const PocketRoughToolRecommendationBuildResult& analysis)
{
    const PocketRoughFacts facts = pocketRoughFacts(analysis);
    const QString role = QStringLiteral("small_hole");
    const auto fail = [&](const char* message) {
        return PocketRoughAnswer::failure(Status::InvalidInput, request.toolpathName, role, 0,
                                          FixedRule::text(message));
    };
    if (!facts.analysisValid)
        return fail("Unable to analyze small-hole features.");
    if (!facts.holesClassified)
        return fail("Some holes could not be classified reliably.");
    if (!facts.hasUnselectedSmallHoles || !facts.smallHoleToolNeeded)
        return fail("No unselected small holes require a separate tool.");
    if (!facts.smallHoleGeometryComplete || !facts.smallHoleSelectionComplete)
        return fail("Some small-hole machining geometry is incomplete. Please check the model and "
                    "hole selection.");
    if (!facts.smallHoleMinSizeValid || !positive(facts.smallHoleMinSize))
        return fail("Unable to determine the minimum small-hole size.");
    if (!facts.smallHoleDepthValid || !positive(facts.smallHoleDepth))
        return fail("Unable to determine the machining depth of the small holes.");
    if (!positive(facts.smallHoleFitDiameter))
        return fail("The smallest hole is too small for contour machining.");

    Feature3DRecommendParams working = request;
    Feature3DToolStrategy::fillProjectContext(working);
    if (working.materialId.isEmpty())
        return fail("Workpiece material is not set. Please configure material in project settings "
                    "first.");
    if (working.chuckDiameters.isEmpty())
        return fail("Chuck diameter is not set. Please configure chuck diameter in project "
                    "settings first.");
    working.metalDutyFilter = stockMetalDuty();
    working.minCornerRadius = static_cast<float>(facts.smallHoleFitDiameter) * 0.5f;
    working.machiningDepth = facts.smallHoleDepth;

    ToolRecommendationResponse answer = Feature3DToolStrategy::recommendHoleMilling(working);
    if (ToolRecommendationAPI::hasValidRecommendedTool(answer)) {
        for (RecommendedToolResult& result : answer.results) {
            result.role = QStringLiteral("small_hole_tool");
            result.operation = QStringLiteral("3d_feature_hole_milling");
        }
        return answer;
    }
    answer.failure.toolpathName = roleLabel(working.toolpathName, role);
    answer.failure.stage = role;
    // Recommending again finds nothing more: the user must add the cutter,
    // so say how narrow and how long it must be.
    if (answer.status == Status::NoMatchingTool || answer.status == Status::EmptyLibrary)
        answer.failure.message += QStringLiteral("\n") + smallHoleCutterWanted(facts);
    return answer;
}
