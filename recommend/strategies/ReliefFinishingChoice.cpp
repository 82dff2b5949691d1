#include "recommend/strategies/ReliefFinishingChoice.h"

#include "project/ProjectManager.h"
#include "recommend/ToolRecommendationAPI.h"
#include "recommend/strategies/ReliefFinishingToolStrategy.h"

#include <QCoreApplication>

namespace {

QString choiceText(const char* text)
{
    return QCoreApplication::translate("ReliefFinishingChoice", text);
}

const StockInfo& stock()
{
    return ProjectManager::getInstance().getProjectInfo().stStockInfo;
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

} // namespace

namespace relieffinishing {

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
    return choiceText("The cutter library holds no finishing cutter with cutting data for %1 for "
                      "any collet: %2 would serve. Add one to the library, or choose a cutter "
                      "for this stage on its row.")
        .arg(material.isEmpty() ? choiceText("the stock's material") : material,
             wantedCutter(index));
}

QString noCutterNotice(const QList<double>& collets, int index)
{
    return choiceText("No suitable finishing tool found.") + QLatin1Char(' ') +
           whatWouldServe(collets, index);
}

} // namespace relieffinishing
