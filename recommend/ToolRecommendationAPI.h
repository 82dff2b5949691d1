#pragma once
// The entrance to the cutter recommendation: three request entries, each
// over its own rule set (general, 2D drawings, 3D features), the failure
// records with their standard messages, the validity test of a response and
// the chuck table. Failures are values in the response, never exceptions,
// and nothing is shown from here. User-interface thread only: the engine
// caches are not guarded.

#include "recommend/Feature3DRecommendParams.h"
#include "recommend/Graph2DRecommendParams.h"
#include "recommend/ToolRecommendationFailureInfo.h"
#include "recommend/ToolRecommendationResponse.h"
#include "recommend/ToolRecommendationStatus.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class ToolRecommendationAPI
{
public:
    // A generic operation judged by the general rule set, from the
    // project's material, chucks, stock and model size; "operation" is sent
    // only when not empty.
    static ToolRecommendationResponse recommend(const QString& toolpathName, const QString& stage,
                                                const QString& operation);
    // A 2D contour, pocket (two tool roles, one result) or pocket roughing
    // on the selected drawings; the request is completed from the project.
    static ToolRecommendationResponse recommendGraph2D(Graph2DRecommendParams params);
    // An operation on 3D features; the request is completed from the
    // project and its box measured from its model meshes or selection.
    static ToolRecommendationResponse recommend3DFeature(Feature3DRecommendParams params);
    // The general entry's results when it recommended a cutter, else none.
    static QList<RecommendedToolResult> getRecommendation(const QString& toolpathName,
                                                          const QString& stage);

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
