#include "recommend/strategies/ReliefFinishingChoice.h"

#include "library/CutterLibraryStore.h"
#include "model/CutterReachRule.h"
#include "model/RotaryReachRule.h"
#include "model/ToolType.h"
#include "project/ProjectManager.h"
#include "recommend/ToolRecommendationAPI.h"
#include "recommend/strategies/ReliefFinishingToolStrategy.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString choiceText(const char* text)
{
    return QCoreApplication::translate("ReliefFinishingChoice", text);
}

const ProjectInfo& project()
{
    return ProjectManager::getInstance().getProjectInfo();
}

const StockInfo& stock()
{
    return project().stStockInfo;
}

// The cutter the fixed rules look for in each pass, as a user reads it.
QString wantedCutter(int index)
{
    if (stock().material.metalDuty != 1)
        return choiceText("a ball nose or engraving cutter");
    if (index == 0)
        return choiceText("an engraving cutter with a 0.5 mm tip or a ball nose cutter of at "
                          "most 2 mm");
    return choiceText("an engraving cutter with a tip under 0.5 mm or a ball nose cutter of 1 or "
                      "1.5 mm");
}

// The pass whose rule the sentence states, as a user reads it: the rule
// differs between the two passes on metal.
QString passName(int index)
{
    if (stock().material.metalDuty != 1)
        return choiceText("The finishing pass");
    return index == 0 ? choiceText("The first finishing pass on metal")
                      : choiceText("The second finishing pass on metal");
}

// The ball nose and engraving cutters of the library, for any collet, with
// cutting data for the material: their names, each once, in library order.
QStringList finishingKindsWithData(const QString& materialId)
{
    QStringList names;
    for (const Tool& tool : CutterLibraryStore::instance().getToolsByHandleDiametersAndMaterial(
             ToolRecommendationAPI::chuckDiametersFromCodes({0, 1, 2, 3, 4}), materialId))
        if ((isToolType(tool.getToolType(), ToolType::BallNose) ||
             isToolType(tool.getToolType(), ToolType::Engraving)) &&
            !names.contains(tool.getToolName()))
            names << tool.getToolName();
    return names;
}

// The ball nose and engraving cutters with data for the material whose
// flutes fall short of the cut depth, each once.
QStringList shortFinishingKinds(const QString& materialId)
{
    QStringList names;
    const double depth = relieffinishing::cutDepth();
    for (const Tool& tool : CutterLibraryStore::instance().getToolsByHandleDiametersAndMaterial(
             ToolRecommendationAPI::chuckDiametersFromCodes({0, 1, 2, 3, 4}), materialId))
        if ((isToolType(tool.getToolType(), ToolType::BallNose) ||
             isToolType(tool.getToolType(), ToolType::Engraving)) &&
            !cutterreach::shortFlute(tool, depth).isEmpty() && !names.contains(tool.getToolName()))
            names << tool.getToolName();
    return names;
}

} // namespace

namespace relieffinishing {

double cutDepth()
{
    // On a four-axis job the finishing passes follow the roughing, whose
    // radial layers cleared the bar round the part: only the part's own
    // relief stands beside the ball, as beside the roughing cutter.
    const ModelInfo& model = project().stModelInfo;
    return model.holderJudgedApart() ? model.fluteDepth() : model.reliefCutDepth();
}

QString reachRefusal(const Tool& tool, const QList<double>& collets)
{
    const ModelInfo& model = project().stModelInfo;
    if (!model.holderJudgedApart())
        return cutterreach::refusal(tool, cutDepth(), collets);
    RadialCut cut;
    cut.radial = static_cast<double>(model.requiredCutDepth);
    cut.wall = static_cast<double>(model.fluteDepth());
    return rotaryreach::refusal(tool, cut, collets);
}

RecommendedToolResult withUsableTool(RecommendedToolResult entry)
{
    if (!holdsCutter(entry))
        for (const Tool& alternative : entry.alternatives)
            if (!alternative.getToolName().isEmpty()) {
                entry.tool = alternative;
                break;
            }
    return entry;
}

bool holdsCutter(const RecommendedToolResult& entry)
{
    return !entry.tool.getId().isEmpty() && !entry.tool.getToolName().isEmpty();
}

QList<Tool> cuttersThatReach(const QList<double>& collets)
{
    QList<Tool> out;
    for (const Tool& tool : CutterLibraryStore::instance().getToolsByHandleDiametersAndMaterial(
             collets, stock().materialobj.materialId)) {
        const std::int32_t type = tool.getToolType();
        // Drills and thread mills carve no surface.
        if (isToolType(type, ToolType::Drill) || isToolType(type, ToolType::Thread) ||
            tool.getToolName().isEmpty())
            continue;
        if (reachRefusal(tool, collets).isEmpty())
            out << tool;
    }
    return out;
}

QList<RecommendedToolResult> usableRecommendations(const QList<double>& collets)
{
    QList<RecommendedToolResult> out;
    for (const RecommendedToolResult& entry :
         ReliefFinishingToolStrategy().getRecommendations(collets, stock().materialobj.materialId))
        out << withUsableTool(entry);
    return out;
}

QString whatWouldServe(const QList<double>& collets, int index)
{
    for (double collet : ToolRecommendationAPI::chuckDiametersFromCodes({0, 1, 2, 3, 4})) {
        if (collets.contains(collet))
            continue;
        const QList<RecommendedToolResult> trial =
            usableRecommendations(collets + QList<double>{collet});
        const RecommendedToolResult& entry = trial.value(index, trial.value(0));
        if (holdsCutter(entry))
            return QCoreApplication::translate(
                       "ToolRecommendationAPI",
                       "A %1 mm collet would hold %2, which serves this toolpath.")
                .arg(QString::number(collet, 'g', 6), entry.tool.getToolName());
    }
    const QString material = stock().materialobj.materialSubcategoryName;
    const QString named = material.isEmpty() ? choiceText("the stock's material") : material;
    // What the library does hold of the finishing kinds for the material,
    // so that the sentence says which rule its cutters break, not that
    // there are none.
    const QStringList held = finishingKindsWithData(stock().materialobj.materialId);
    const QStringList tooShort = shortFinishingKinds(stock().materialobj.materialId);
    QString holds =
        held.isEmpty()
            ? choiceText("It holds no ball nose or engraving cutter with cutting data for %1.")
                  .arg(named)
            : choiceText("Its ball nose and engraving cutters with cutting data for %1 (%2) are "
                         "not of that kind and size, or their flutes do not reach the cut.")
                  .arg(named, held.join(QStringLiteral(", ")));
    if (!tooShort.isEmpty())
        holds += QLatin1Char(' ') +
                 choiceText("The flutes of %1 do not reach the %2 mm cut depth.")
                     .arg(tooShort.join(QStringLiteral(", ")), QString::number(cutDepth(), 'f', 2));
    return choiceText("%1 takes %2 with cutting data for %3; no cutter in the library, for any "
                      "collet, is one. %4 Adding %2 would serve: add it to the library, or "
                      "choose a cutter for this stage on its row.")
        .arg(passName(index), wantedCutter(index), named, holds);
}

QString noCutterNotice(const QList<double>& collets, int index)
{
    return choiceText("No suitable finishing tool found.") + QLatin1Char(' ') +
           whatWouldServe(collets, index);
}

QString leftOutNotice(const QList<double>& collets, int index)
{
    return choiceText("%1 is left out: no cutter qualifies for it.").arg(passName(index)) +
           QLatin1Char(' ') + whatWouldServe(collets, index);
}

} // namespace relieffinishing
