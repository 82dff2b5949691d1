// The top-clearance cutter by fixed rules: a 3.175 mm flat end of the
// stock's metal-duty mode whose flute reaches the pocket's depth, shortest
// flute first.
#include "recommend/strategies/PocketRoughToolStrategy.h"

#include "recommend/strategies/Feature3DToolStrategy.h"
#include "recommend/strategies/FixedRuleResponses.h"
#include "recommend/strategies/PocketRoughResponses.h"
#include "recommend/strategies/ToolFilter.h"

#include "model/Tool.h"
#include "project/ProjectManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTopClearanceDiameter = 3.175;
// Absolute slack in mm: 3.1755 counts as 3.175, while 3.177 does not.
constexpr double kTopClearanceDiameterTolerance = 0.001;
// Shared by the depth check, the reach test and the ranking, where lengths closer than this count
// as equal.
constexpr double kFluteTolerance = 1e-6;

} // namespace

// A later key decides only when the earlier ones tie. Flutes of 12 and 12.0000005 mm tie, so the
// larger shank wins; flutes of 12 and 15 mm do not, and the 12 goes first whatever its shank.
bool PocketRoughToolStrategy::topClearanceBefore(const Tool& a, const Tool& b)
{
    if (std::abs(a.getFluteLength() - b.getFluteLength()) > kFluteTolerance)
        return a.getFluteLength() < b.getFluteLength();
    if (std::abs(a.getHandleDiameter() - b.getHandleDiameter()) > kFluteTolerance)
        return a.getHandleDiameter() > b.getHandleDiameter();
    if (a.getToolName() != b.getToolName())
        return a.getToolName() < b.getToolName();
    // The id separates tools that share a name. Comparing a tool with itself gives false, as the
    // sort requires of its ordering.
    return a.getId() < b.getId();
}

ToolRecommendationResponse
PocketRoughToolStrategy::recommendTopClearancePocketTool(const Feature3DRecommendParams& request,
                                                         double depth)
{
    using Status = ToolRecommendationStatus;
    const QString role = QStringLiteral("top_clearance");
    // Binds the toolpath name and role, so the failures below differ only in status, count and
    // message.
    const auto fail = [&](Status status, int count, const QString& message) {
        return PocketRoughAnswer::failure(status, request.toolpathName, role, count, message);
    };
    // The finite test is needed because NaN compares false with everything and would pass the
    // second condition. Zero and negative depths are refused here too.
    if (!std::isfinite(depth) || depth <= kFluteTolerance)
        return fail(Status::InvalidInput, 0,
                    FixedRule::text("Unable to determine the machining depth of the "
                                    "top-clearance pocket."));
    // `request` is const, so the project context is filled into a copy. The material and chuck
    // checks must follow that call and read the copy, not the request.
    Feature3DRecommendParams working = request;
    Feature3DToolStrategy::fillProjectContext(working);
    if (working.materialId.isEmpty())
        return fail(Status::InvalidInput, 0,
                    FixedRule::text("Workpiece material is not set. Please configure material in "
                                    "project settings first."));
    if (working.chuckDiameters.isEmpty())
        return fail(Status::InvalidInput, 0,
                    FixedRule::text("Chuck diameter is not set. Please configure chuck diameter "
                                    "in project settings first."));

    const QList<Tool> tools = ToolFilter::initialTools(working.materialId, working.chuckDiameters);
    if (tools.isEmpty())
        return fail(Status::EmptyLibrary, 0,
                    FixedRule::text("No tools found for the current chuck diameter and workpiece "
                                    "material. Please check project settings or add tools in the "
                                    "tool library."));
    // Taken before the narrowing, so later failures report how many tools suited the material and
    // chucks, not how many were left. With 20 tools of which 2 are flat ends and neither is 3.175
    // mm, the failure reports 20.
    const int count = tools.size();
    const int metalDuty =
        ProjectManager::getInstance().getProjectInfo().stStockInfo.material.metalDuty;
    // The rules narrow the list one at a time, with an empty check after each, so the message
    // names the first rule that left nothing.
    QList<Tool> flat;
    for (const Tool& tool : ToolFilter::filterFlatEndTools(tools))
        if (tool.getMetalDuty() == metalDuty)
            flat << tool;
    if (flat.isEmpty())
        return fail(Status::NoMatchingTool, count,
                    FixedRule::text("No Flat End tools match the workpiece material type for the "
                                    "top-clearance pocket."));
    QList<Tool> small;
    for (const Tool& tool : flat)
        if (std::isfinite(tool.getDiameter()) &&
            std::abs(tool.getDiameter() - kTopClearanceDiameter) <= kTopClearanceDiameterTolerance)
            small << tool;
    if (small.isEmpty())
        return fail(Status::NoMatchingTool, count,
                    FixedRule::text("No 3.175 mm Flat End tool is available for the "
                                    "top-clearance pocket."));
    // An infinite flute length would pass the comparison, hence the finite test. For a depth of 12
    // mm, flutes of 12 and 11.9999995 mm reach and 11.99 mm does not.
    QList<Tool> reaching;
    for (const Tool& tool : small)
        if (std::isfinite(tool.getFluteLength()) &&
            tool.getFluteLength() >= depth - kFluteTolerance)
            reaching << tool;
    if (reaching.isEmpty())
        return fail(Status::NoMatchingTool, count,
                    FixedRule::text("The available 3.175 mm Flat End tools do not have enough "
                                    "flute length. A flute length of at least %1 mm is required.")
                        .arg(QString::number(depth, 'f', 3)));
    // The shortest sufficient flute comes first: at a depth of 12 mm, flutes of 20, 12 and 15 mm
    // become 12, 15, 20. The list is known to be non-empty here, which first() below relies on.
    std::stable_sort(reaching.begin(), reaching.end(),
                     &PocketRoughToolStrategy::topClearanceBefore);
    // The whole list can be passed because success() drops the chosen tool from the alternatives.
    // The role given here is "top_clearance_tool", whereas failures use the key "top_clearance"
    // that roleLabel() recognises.
    return PocketRoughAnswer::success(reaching.first(), reaching,
                                      QStringLiteral("top_clearance_tool"),
                                      QStringLiteral("3d_feature_contour"));
}
