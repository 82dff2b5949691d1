#include "Chamfer2DToolStrategy.h"
#include "Drill2DToolStrategy.h"

#include "ToolFilter.h"
#include "ToolRecommendationAPI.h"

#include <QCoreApplication>

namespace {

QString strategyText(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// A failure whose first reason, when given, is also its message.
ToolRecommendationResponse fixedRuleFailure(ToolRecommendationStatus status, const QString& label,
                                            int libraryCount, const QStringList& reasons = {})
{
    ToolRecommendationResponse response;
    response.status = status;
    response.failure =
        ToolRecommendationAPI::makeFailureInfo(status, label, QString(), libraryCount, 0, reasons);
    if (!reasons.isEmpty())
        response.failure.message = reasons.first();
    return response;
}

// The first candidate, with the others as its alternatives; a cutter
// without an id is no answer.
ToolRecommendationResponse firstCandidate(const QList<Tool>& candidates, const QString& label,
                                          int libraryCount)
{
    const Tool& chosen = candidates.first();
    if (chosen.getId().isEmpty())
        return fixedRuleFailure(ToolRecommendationStatus::NoMatchingTool, label, libraryCount);
    RecommendedToolResult result;
    result.tool = chosen;
    for (const Tool& tool : candidates)
        if (tool.getId() != chosen.getId())
            result.alternatives << tool;
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = {result};
    return response;
}

} // namespace

ToolRecommendationResponse Chamfer2DToolStrategy::recommend(const Chamfer2DRecommendParams& params)
{
    const QString label = QStringLiteral("2D Chamfer");
    if (params.materialId.isEmpty() || params.chuckDiameters.isEmpty())
        return fixedRuleFailure(ToolRecommendationStatus::InvalidInput, label, 0);
    const QList<Tool> tools = ToolFilter::initialTools(params.materialId, params.chuckDiameters);
    if (tools.isEmpty())
        return fixedRuleFailure(ToolRecommendationStatus::EmptyLibrary, label, 0);
    const QList<Tool> candidates = ToolFilter::filterByFluteLengthGreaterThan(
        ToolFilter::sortByDiameter(ToolFilter::filterChamferTools(tools), true),
        params.machiningDepth);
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
    if (params.minHoleDiameter <= 0.0)
        return fixedRuleFailure(
            ToolRecommendationStatus::InvalidInput, label, 0,
            {strategyText("No hole object selected, automatic tool recommendation is not "
                          "available! Please re-select the object or manually select a tool.")});
    const QList<Tool> tools = ToolFilter::initialTools(params.materialId, params.chuckDiameters);
    if (tools.isEmpty())
        return fixedRuleFailure(ToolRecommendationStatus::EmptyLibrary, label, 0);
    const int count = tools.size();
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
    const QList<Tool> candidates =
        ToolFilter::filterByFluteLengthGreaterThan(sized, params.machiningDepth);
    if (candidates.isEmpty())
        return fixedRuleFailure(
            ToolRecommendationStatus::NoMatchingTool, label, count,
            {strategyText("No tool has flute length greater than machining depth.")});
    return firstCandidate(candidates, label, count);
}
