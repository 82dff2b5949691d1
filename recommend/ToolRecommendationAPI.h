#pragma once
// The entrance to the cutter recommendation. For now: the failure records
// with their standard messages, the validity test of a response and the
// chuck table; the request entries join later.

#include "ToolRecommendationFailureInfo.h"
#include "ToolRecommendationResponse.h"
#include "ToolRecommendationStatus.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class ToolRecommendationAPI
{
public:
    // A failure record whose message is the status's standard text,
    // translated in the context "ToolRecommendationAPI".
    static ToolRecommendationFailureInfo makeFailureInfo(ToolRecommendationStatus status,
                                                         const QString& toolpathName,
                                                         const QString& stage, int libraryCount,
                                                         int rejectedCount,
                                                         const QStringList& reasons);
    static QString standardMessage(ToolRecommendationStatus status);

    // Success and at least one result with a cutter (non-empty id).
    static bool hasValidRecommendedTool(const ToolRecommendationResponse& response);

    // Chuck size codes (the project's "vecClamDiameter") as shank diameters
    // in mm, in order; codes outside the table are skipped.
    static QList<double> chuckDiametersFromCodes(const QVector<int>& codes);
};
