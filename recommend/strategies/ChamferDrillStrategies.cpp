/*
 * Picks cutters for 2D chamfers and drilled holes by narrowing the initial tool list step by step:
 * by type, by diameter and by flute length. A step that leaves nothing returns at once with its
 * own status or reason, so the order of the checks decides which failure is reported. Whatever
 * survives goes to firstCandidate in order of preference, which is why sorting matters as much as
 * filtering.
 */
#include "recommend/strategies/Chamfer2DToolStrategy.h"
#include "recommend/strategies/Drill2DToolStrategy.h"

#include "recommend/ToolRecommendationAPI.h"
#include "recommend/strategies/FixedRuleResponses.h"
#include "recommend/strategies/ToolFilter.h"

#include <algorithm>

namespace {

using FixedRule::firstCandidate;

QString strategyText(const char* text)
{
    return FixedRule::text(text);
}

ToolRecommendationResponse fixedRuleFailure(ToolRecommendationStatus status, const QString& label,
                                            int libraryCount, const QStringList& reasons = {})
{
    return FixedRule::failure(status, label, libraryCount, reasons);
}

} // namespace

ToolRecommendationResponse Chamfer2DToolStrategy::recommend(const Chamfer2DRecommendParams& params)
{
    const QString label = QStringLiteral("2D Chamfer");
    // No tools have been loaded yet, so the failure reports a library of 0.
    if (params.materialId.isEmpty() || params.chuckDiameters.isEmpty())
        return fixedRuleFailure(ToolRecommendationStatus::InvalidInput, label, 0);
    const QList<Tool> tools = ToolFilter::initialTools(params.materialId, params.chuckDiameters);
    if (tools.isEmpty())
        return fixedRuleFailure(ToolRecommendationStatus::EmptyLibrary, label, 0);
    // Sorting smallest first puts the preferred cutter at the front. At depth 5, a 3 mm bit with a
    // flute of 4 drops out and a 6 mm bit with a flute of 8 leads; a flute of exactly 5 would not
    // pass.
    const QList<Tool> candidates = ToolFilter::filterByFluteLengthGreaterThan(
        ToolFilter::sortByDiameter(ToolFilter::filterChamferTools(tools), true),
        params.machiningDepth);
    // The reported count is the whole initial list, not just its chamfer tools.
    if (candidates.isEmpty())
        return fixedRuleFailure(
            ToolRecommendationStatus::NoMatchingTool, label, tools.size(),
            {strategyText("No chamfer tool has flute length greater than machining depth.")});
    return firstCandidate(candidates, label, tools.size());
}

ToolRecommendationResponse Drill2DToolStrategy::recommend(const Drill2DRecommendParams& params)
{
    const QString label =
        params.toolpathName.isEmpty() ? QStringLiteral("2D Drill") : params.toolpathName;
    if (params.materialId.isEmpty() || params.chuckDiameters.isEmpty())
        return fixedRuleFailure(ToolRecommendationStatus::InvalidInput, label, 0);
    // A diameter of zero or less counts as no hole selected and is turned away before any tools
    // are loaded.
    if (params.minHoleDiameter <= 0.0)
        return fixedRuleFailure(
            ToolRecommendationStatus::InvalidInput, label, 0,
            {strategyText("No hole object selected, automatic tool recommendation is not "
                          "available! Please re-select the object or manually select a tool.")});
    const QList<Tool> tools = ToolFilter::initialTools(params.materialId, params.chuckDiameters);
    if (tools.isEmpty())
        return fixedRuleFailure(ToolRecommendationStatus::EmptyLibrary, label, 0);
    const int count = tools.size();
    // Model 0 drills with a drill of the hole's size; model 1 uses a flat end mill narrower than
    // the hole. Other values fail, but only after an empty library has been reported.
    const bool drilling = params.machiningModel == 0;
    if (!drilling && params.machiningModel != 1)
        return fixedRuleFailure(ToolRecommendationStatus::InvalidInput, label, count,
                                {strategyText("Unknown machining model.")});
    const QList<Tool> typed =
        drilling ? ToolFilter::filterDrillTools(tools) : ToolFilter::filterFlatEndTools(tools);
    if (typed.isEmpty())
        return fixedRuleFailure(
            ToolRecommendationStatus::NoMatchingTool, label, count,
            {strategyText("No tools of the required type found in the filtered library.")});
    QList<Tool> sized;
    if (drilling) {
        sized = ToolFilter::filterByDiameterMatch(typed, params.minHoleDiameter);
    } else {
        // Strictly smaller, and a diameter of zero or less is skipped. For a hole of 8, cutters of
        // 3, 6 and 8 leave 6 and 3 once sorted largest first.
        for (const Tool& tool : typed)
            if (tool.getDiameter() > 0.0 && tool.getDiameter() < params.minHoleDiameter)
                sized << tool;
        sized = ToolFilter::sortByDiameter(sized, false);
    }
    if (sized.isEmpty())
        return fixedRuleFailure(
            ToolRecommendationStatus::NoMatchingTool, label, count,
            {drilling
                 ? strategyText("No tool matches the minimum hole diameter at 0.1mm precision.")
                 : strategyText("No tool diameter is less than the minimum hole diameter.")});
    // Only cutters of a fitting size are tested here, so a matching drill that is too short ends
    // in failure even when drills of other sizes are long enough.
    QList<Tool> candidates =
        ToolFilter::filterByFluteLengthGreaterThan(sized, params.machiningDepth);
    if (candidates.isEmpty())
        return fixedRuleFailure(
            ToolRecommendationStatus::NoMatchingTool, label, count,
            {strategyText("No tool has flute length greater than machining depth.")});
    // The drill of the hole's size comes first; every other drill the
    // collets hold stays a choice, smallest first, for holes of other sizes.
    if (drilling)
        for (const Tool& tool : ToolFilter::filterByFluteLengthGreaterThan(
                 ToolFilter::sortByDiameter(typed, true), params.machiningDepth))
            if (std::none_of(candidates.begin(), candidates.end(),
                             [&](const Tool& held) { return held.getId() == tool.getId(); }))
                candidates << tool;
    // For a hole of 6 and long enough drills of 4, 6 and 8, the list is now 6, 4, 8; the id check
    // keeps the matched drill from appearing twice.
    return firstCandidate(candidates, label, count);
}
