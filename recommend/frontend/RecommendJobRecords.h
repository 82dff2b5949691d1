#pragma once
// The job records the front end hands the rule engine, and the reading of
// the engine's answer back into a response. Free functions of plain
// records, so every mapping can be checked without running an engine.

#include "recommend/Feature3DRecommendParams.h"
#include "recommend/Graph2DRecommendParams.h"
#include "recommend/SelectionBounds.h"
#include "recommend/ToolRecommendationParseOutcome.h"
#include "recommend/ToolRecommendationResponse.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

struct ProjectInfo;
struct StockInfo;

namespace RecommendJob {

// The stock as the engine's "blank": a block gives length, width and
// height; any other shape its length and the diameter twice.
QJsonObject blank(const StockInfo& stock);
// The general entry's job: the project's material name, stock, model size
// and one toolpath with its cut depth and the metal-duty Z allowance.
QJsonObject general(const ProjectInfo& project, const QString& toolpathName, const QString& stage,
                    const QString& operation);
// The 2D entry's job for a completed request and valid bounds.
QJsonObject graph2D(const StockInfo& stock, const Graph2DRecommendParams& request,
                    const SelectionBounds& bounds);
// The 3D entry's "model": the extents of valid bounds and a measured corner
// radius; empty when there is neither.
QJsonObject feature3DModel(const SelectionBounds& bounds, float minCornerRadius);
QJsonObject feature3D(const StockInfo& stock, const Feature3DRecommendParams& request,
                      const QJsonObject& model);

// The engine's status word for a library of `libraryCount` cutters.
ToolRecommendationStatus statusOf(const QString& engineStatus, int libraryCount);
// The status a failed outcome is reported with. An "ok" whose cutter the
// library lacks is no success: it reads as an unreadable answer.
ToolRecommendationStatus failureStatusOf(const ToolRecommendationParseOutcome& outcome,
                                         int libraryCount);
// One result from an outcome: its cutter, its candidates' cutters in order,
// its role and operation.
RecommendedToolResult resultOf(const ToolRecommendationParseOutcome& outcome);

// The answers of the three entries to the parsed outcomes; `response`
// arrives started (names set, status ParseError) and `toolCount` is the
// number of cutters the engine judged.
void answerGeneral(const QVector<ToolRecommendationParseOutcome>& outcomes, int toolCount,
                   ToolRecommendationResponse& response);
void answerGraph2D(const QVector<ToolRecommendationParseOutcome>& outcomes, int toolCount,
                   bool isPocket, ToolRecommendationResponse& response);
void answerFeature3D(const QVector<ToolRecommendationParseOutcome>& outcomes, int toolCount,
                     ToolRecommendationResponse& response);

} // namespace RecommendJob
