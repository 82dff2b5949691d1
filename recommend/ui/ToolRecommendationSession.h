#pragma once
// Collects the recommendation failures of many cards (a whole scheme
// refreshing, say), drops repeats and shows them in one combined warning
// when its owner flushes it; failures that differ only in their operation
// merge into one paragraph. A plain value owned by its caller; main thread
// only.

#include "recommend/ToolRecommendationFailureInfo.h"
#include "recommend/ToolRecommendationNotifyPolicy.h"
#include "recommend/ToolRecommendationResponse.h"

#include <QList>
#include <QSet>
#include <QString>

class QWidget;

class ToolRecommendationSession
{
public:
    // Records the response's failure, if it needs a notice, once.
    void report(const ToolRecommendationResponse& response, ToolRecommendationNotifyPolicy policy);
    QString makeDedupKey(const ToolRecommendationFailureInfo& info) const;
    // Shows what was collected in one warning when `show`, then empties.
    void flush(QWidget* parent, bool show);
    void clear();

    QList<ToolRecommendationFailureInfo> failures() const { return collected; }

private:
    QList<ToolRecommendationFailureInfo> collected;
    QSet<QString> keys;
};
