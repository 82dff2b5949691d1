#pragma once
// Explains a failed or partial recommendation to the user in one warning
// box at once, as the request's notify policy allows. The texts are built
// here too, for the collecting session. Static operations; main thread only.

#include "recommend/ToolRecommendationFailureInfo.h"
#include "recommend/ToolRecommendationNotifyPolicy.h"
#include "recommend/ToolRecommendationResponse.h"

#include <QList>
#include <QString>

class QWidget;

class ToolRecommendationNotifier
{
public:
    static void notify(QWidget* parent, const ToolRecommendationResponse& response,
                       ToolRecommendationNotifyPolicy policy);
    // The message (or else the first reason), prefixed "[name] " when the
    // failure names its operation; trimmed.
    static QString buildUserMessage(const ToolRecommendationFailureInfo& info);
    // Merged failures: the first one's text under all their operation names.
    static QString buildUserMessage(const QList<ToolRecommendationFailureInfo>& infos);
    // Failures with equal keys have the same cause, whatever operation.
    static QString makeFailureMergeKey(const ToolRecommendationFailureInfo& info);

    // A failed status, no cutter at all, or some of several roles without one.
    static bool needsFailureNotice(const ToolRecommendationResponse& response);
    // The failure record naming the roles that found no cutter.
    static ToolRecommendationFailureInfo
    makePartialFailureInfo(const ToolRecommendationResponse& response);
    // What notify and the session report for a response that needs a notice.
    static ToolRecommendationFailureInfo
    failureToReport(const ToolRecommendationResponse& response);
    // The modal warning box all notices use, through the program's seam.
    static void showWarning(QWidget* parent, const QString& text);
};
