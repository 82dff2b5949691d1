/*
 * Turns the project's stock and the given shank diameters into one or two finishing
 * recommendations. Stock whose metalDuty is 1 gets a first and a second pass, other stock a single
 * answer. Each answer is built the same way: a fresh candidate list is taken from the cutter
 * library, cut down to the cutters that reach the part's depth, then searched for one engraving
 * tip and filtered for alternatives. Nothing is kept between calls, so the project is read again
 * for the next answer.
 */
#include "recommend/strategies/ReliefFinishingToolStrategy.h"

#include "library/CutterLibraryStore.h"
#include "model/ToolType.h"
#include "project/ProjectManager.h"
#include "recommend/strategies/ReliefFinishingChoice.h"

#include <cmath>

namespace {

// In mm. Tips match strictly inside this distance, while the ball sizes of the second metal pass
// also match exactly at it. A tip stored as 0.305 counts as 0.3, since 0.005 is below 0.01.
constexpr double kTipTolerance = 0.01;
constexpr double kNonMetalTip = 0.3;
constexpr double kMetalFirstTip = 0.5;
constexpr double kMetalFirstBallMax = 2.0;
constexpr double kMetalSecondTip = 0.3;
constexpr double kMetalSecondEngravingTipBelow = 0.5;
constexpr double kMetalSecondBalls[] = {1.5, 1.0};

QString projectMaterialId()
{
    return ProjectManager::getInstance().getProjectInfo().stStockInfo.materialobj.materialId;
}

} // namespace

ReliefFinishingToolStrategy::ReliefFinishingToolStrategy(QObject* parent) : QObject(parent)
{
}

QList<Tool> ReliefFinishingToolStrategy::getInitialToolList(const QList<double>& handleDiameters,
                                                            const QString& materialId) const
{
    // A finishing cutter whose flute does not reach the part's cut depth
    // would put its shank into the material (on a bar, one standing out of
    // its holder less than the radial depth its holder): it is no
    // candidate, however well its kind and size suit the pass.
    QList<Tool> reaching;
    for (const Tool& tool : CutterLibraryStore::instance().getToolsByHandleDiametersAndMaterial(
             handleDiameters, materialId))
        if (relieffinishing::reachRefusal(tool, handleDiameters).isEmpty())
            reaching << tool;
    return reaching;
}

Tool ReliefFinishingToolStrategy::findToolByTipDiameter(const QList<Tool>& tools, double tip,
                                                        bool /*flag*/) const
{
    for (const Tool& tool : tools)
        if (isToolType(tool.getToolType(), ToolType::Engraving) &&
            std::abs(tool.getTipDiameter() - tip) < kTipTolerance)
            return tool;
    return Tool();
}

QList<Tool> ReliefFinishingToolStrategy::filterBallEndTools(const QList<Tool>& tools,
                                                            double maxDiameter) const
{
    QList<Tool> kept;
    // The negated test lets 0, a negative limit and NaN all mean no limit. The limit itself is
    // still allowed: with 2.0, a 2.0 mm ball stays.
    for (const Tool& tool : tools)
        if (isToolType(tool.getToolType(), ToolType::BallNose) &&
            (!(maxDiameter > 0.0) || tool.getDiameter() <= maxDiameter))
            kept << tool;
    return kept;
}

QList<Tool> ReliefFinishingToolStrategy::filterFlatEndTools(const QList<Tool>& tools,
                                                            double tipLimit) const
{
    QList<Tool> kept;
    // Unlike the ball limit, this one is exclusive: with 0.5, a 0.5 mm tip is dropped and a 0.3 mm
    // tip stays.
    for (const Tool& tool : tools)
        if (isToolType(tool.getToolType(), ToolType::Engraving) &&
            (!(tipLimit > 0.0) || tool.getTipDiameter() < tipLimit))
            kept << tool;
    return kept;
}

RecommendedToolResult
ReliefFinishingToolStrategy::getNonMetalRecommendation(const QList<double>& handleDiameters) const
{
    const QList<Tool> tools = getInitialToolList(handleDiameters, projectMaterialId());
    RecommendedToolResult result;
    result.tool = findToolByTipDiameter(tools, kNonMetalTip);
    // With both limits at 0, the engraving half holds every reaching engraving cutter, the picked
    // one included. When no tip matches, the tool is a default one while the alternatives can
    // still hold cutters.
    result.alternatives = filterBallEndTools(tools, 0.0) + filterFlatEndTools(tools, 0.0);
    return result;
}

RecommendedToolResult
ReliefFinishingToolStrategy::getMetalFirstRecommendation(const QList<double>& handleDiameters) const
{
    const QList<Tool> tools = getInitialToolList(handleDiameters, projectMaterialId());
    RecommendedToolResult result;
    result.tool = findToolByTipDiameter(tools, kMetalFirstTip);
    result.alternatives = filterBallEndTools(tools, kMetalFirstBallMax);
    return result;
}

RecommendedToolResult ReliefFinishingToolStrategy::getMetalSecondRecommendation(
    const QList<double>& handleDiameters) const
{
    const QList<Tool> tools = getInitialToolList(handleDiameters, projectMaterialId());
    RecommendedToolResult result;
    result.tool = findToolByTipDiameter(tools, kMetalSecondTip);
    result.alternatives = filterFlatEndTools(tools, kMetalSecondEngravingTipBelow);
    // The balls are the outer loop, so they follow the engraving cutters in library order, not in
    // the order of the wanted sizes. A 1.505 mm ball matches 1.5; a 1.2 mm ball matches neither
    // size and is left out.
    for (const Tool& ball : filterBallEndTools(tools, 0.0))
        for (double size : kMetalSecondBalls)
            if (std::abs(ball.getDiameter() - size) <= kTipTolerance) {
                result.alternatives << ball;
                break;
            }
    return result;
}

QList<RecommendedToolResult>
ReliefFinishingToolStrategy::getRecommendations(const QList<double>& handleDiameters,
                                                const QString& /*material*/) const
{
    // The order of the two answers carries meaning: first pass, then second. The cutting data are
    // looked up by materialobj's id, a field apart from the material read here.
    if (ProjectManager::getInstance().getProjectInfo().stStockInfo.material.metalDuty == 1)
        return {getMetalFirstRecommendation(handleDiameters),
                getMetalSecondRecommendation(handleDiameters)};
    return {getNonMetalRecommendation(handleDiameters)};
}
