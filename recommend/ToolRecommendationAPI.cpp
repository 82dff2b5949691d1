/*
 * Turns a status into translated user text, builds failure records around that text, tests a
 * response for a usable cutter and maps collet codes to diameters. The functions hold no state, so
 * each result follows from the arguments, the active translation and the offered collets. A
 * failure record takes its message from the same status it stores, which keeps the two in step.
 */
#include "recommend/ToolRecommendationAPI.h"

#include "model/CutterReachRule.h"

#include "recommend/RecommendedToolValidity.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

QString ToolRecommendationAPI::standardMessage(ToolRecommendationStatus status)
{
    // There is no default label, so compilers that check enum switches can report a status added
    // later without a text. A value outside the enumerators falls through to the general sentence
    // at the end.
    switch (status) {
    case ToolRecommendationStatus::NoMatchingTool:
        return QCoreApplication::translate(
            "ToolRecommendationAPI",
            "Tools are available, but none satisfy the recommendation rules for this "
            "toolpath.\nTry adjusting the stock blank size, model dimensions, or "
            "machining-related parameters, then run tool recommendation again.");
    case ToolRecommendationStatus::EmptyLibrary:
        return QCoreApplication::translate(
            "ToolRecommendationAPI",
            "No tools found for the current chuck diameter and workpiece material. \nPlease "
            "check project settings or add tools in the tool library.");
    case ToolRecommendationStatus::RulesUnavailable:
        return QCoreApplication::translate("ToolRecommendationAPI",
                                           "Recommendation rules file is missing or invalid.");
    case ToolRecommendationStatus::ParseError:
        return QCoreApplication::translate("ToolRecommendationAPI",
                                           "Failed to parse tool recommendation result.");
    case ToolRecommendationStatus::InvalidInput:
        return QCoreApplication::translate("ToolRecommendationAPI",
                                           "Project information is incomplete. Please set chuck "
                                           "diameter and workpiece material first.");
    case ToolRecommendationStatus::Success:
        // Success has no text of its own, so asking for one gives the general failure sentence.
        break;
    }
    return QCoreApplication::translate("ToolRecommendationAPI", "Tool recommendation failed.");
}

ToolRecommendationFailureInfo
ToolRecommendationAPI::makeFailureInfo(ToolRecommendationStatus status, const QString& toolpathName,
                                       const QString& stage, int libraryCount, int rejectedCount,
                                       const QStringList& reasons)
{
    ToolRecommendationFailureInfo info;
    info.toolpathName = toolpathName;
    info.stage = stage;
    info.status = status;
    info.message = standardMessage(status);
    info.reasons = reasons;
    info.libraryCount = libraryCount;
    info.rejectedCount = rejectedCount;
    return info;
}

bool ToolRecommendationAPI::hasValidRecommendedTool(const ToolRecommendationResponse& response)
{
    // The status is tested first, so results carried by a failed response never count. An empty
    // result list gives false, because any_of finds nothing in an empty range.
    return response.status == ToolRecommendationStatus::Success &&
           std::any_of(response.results.begin(), response.results.end(),
                       [](const RecommendedToolResult& r) {
                           // Both id and name must be set, so a default Tool with only its fresh
                           // id does not pass.
                           return RecommendedToolValidity::isValidTool(r.tool);
                       });
}

QList<double> ToolRecommendationAPI::chuckDiametersFromCodes(const QVector<int>& codes)
{
    // The codes number the set-up's collet boxes in the order it offers them.
    const QList<double> offered = cutterreach::offeredCollets();
    // Order and repeats of the codes are kept. With four collets offered, the codes 2, 7, 0 give
    // the third diameter and then the first, and 7 is dropped by the range check.
    QList<double> out;
    for (int code : codes)
        if (code >= 0 && code < static_cast<int>(offered.size()))
            out << offered.at(code);
    return out;
}
