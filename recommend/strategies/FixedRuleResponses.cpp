/*
 * Builds the two kinds of answer a fixed-rule strategy gives, a failure with its message or a
 * success with one result, and looks up their translated texts. A chosen cutter without an id
 * turns the success into a failure on the way.
 */
#include "recommend/strategies/FixedRuleResponses.h"

#include "model/Tool.h"
#include "recommend/ToolRecommendationAPI.h"

#include <QCoreApplication>

namespace FixedRule {

QString text(const char* source)
{
    return QCoreApplication::translate("QObject", source);
}

ToolRecommendationResponse failure(ToolRecommendationStatus status, const QString& label,
                                   int libraryCount, const QStringList& reasons,
                                   const QString& message)
{
    ToolRecommendationResponse response;
    response.status = status;
    response.failure =
        ToolRecommendationAPI::makeFailureInfo(status, label, QString(), libraryCount, 0, reasons);
    // With neither message nor reasons, the text set by makeFailureInfo stays.
    if (!message.isEmpty())
        response.failure.message = message;
    else if (!reasons.isEmpty())
        response.failure.message = reasons.first();
    return response;
}

ToolRecommendationResponse firstCandidate(const QList<Tool>& candidates, const QString& label,
                                          int libraryCount)
{
    // The list must not be empty, as first() has no element to return then; its order decides the
    // choice.
    const Tool& chosen = candidates.first();
    if (chosen.getId().isEmpty())
        return failure(ToolRecommendationStatus::NoMatchingTool, label, libraryCount);
    RecommendedToolResult result;
    result.tool = chosen;
    // Only repeats of the chosen id are dropped: ids A, B, A, B give A with B twice.
    for (const Tool& tool : candidates)
        if (tool.getId() != chosen.getId())
            result.alternatives << tool;
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::Success;
    response.results = {result};
    return response;
}

} // namespace FixedRule
