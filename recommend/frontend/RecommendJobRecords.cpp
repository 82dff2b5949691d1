/*
 * Builds the JSON jobs for the general, 2D and 3D entries and turns the engine's parsed outcomes
 * back into a response. Each job holds a material, a blank, a model and an array with one
 * toolpath, and the material and blank are built by shared helpers. On the way back, each answer
 * function handles an empty outcome list first, then success, then failure. The failure paths read
 * the name, and where needed the stage, from response.failure before replacing it, so the caller
 * must fill those in beforehand.
 */
#include "recommend/frontend/RecommendJobRecords.h"

#include "recommend/RecommendedToolValidity.h"
#include "recommend/ToolRecommendationAPI.h"

#include "project/ProjectInfo.h"
#include "project/StockInfo.h"

#include <QJsonArray>

namespace {

// The engine reads both allowances as the single-precision constants the
// job has always carried, widened.
constexpr float kMetalZReserve = 0.1f;
// Widened to double this is about 0.400000006, not 0.4, so retyping the constant as double would
// change the number in the job. It applies to every metalDuty other than 1.
constexpr float kOtherZReserve = 0.4f;

// X and Y are each written under two keys, while Z appears only as the height. Nothing here looks
// at bounds.valid, so callers test it first.
void putExtents(QJsonObject& model, const SelectionBounds& bounds)
{
    model.insert("length", bounds.extentX);
    model.insert("width", bounds.extentY);
    model.insert("height", bounds.extentZ);
    model.insert("boundingBoxX", bounds.extentX);
    model.insert("boundingBoxY", bounds.extentY);
}

QJsonObject materialNamed(const QString& name)
{
    QJsonObject material;
    material.insert("name", name);
    return material;
}

// Fills the failure of a response from a failed outcome, names falling back
// to the request's.
void failFromOutcome(const ToolRecommendationParseOutcome& outcome, ToolRecommendationStatus status,
                     int libraryCount, int rejectedCount, const QStringList& reasons,
                     const QString& stage, ToolRecommendationResponse& response)
{
    // The request's name is held only in response.failure, so it is read before the assignment
    // below replaces that whole record.
    const QString requestName = response.failure.toolpathName;
    const QString name = outcome.recommendation.toolpathName.isEmpty()
                             ? requestName
                             : outcome.recommendation.toolpathName;
    response.status = status;
    response.failure = ToolRecommendationAPI::makeFailureInfo(status, name, stage, libraryCount,
                                                              rejectedCount, reasons);
}

// Covers an answer with no outcomes at all. The name and stage are passed through from the old
// failure record into the new one, with nothing rejected and no reasons.
void failParse(int toolCount, ToolRecommendationResponse& response)
{
    response.status = ToolRecommendationStatus::ParseError;
    response.failure = ToolRecommendationAPI::makeFailureInfo(
        ToolRecommendationStatus::ParseError, response.failure.toolpathName, response.failure.stage,
        toolCount, 0, {});
}

} // namespace

QJsonObject RecommendJob::blank(const StockInfo& stock)
{
    // For a shape other than Square the stock's own width and height are not read: length 100 and
    // diameter 40 give a blank of 100 by 40 by 40.
    const bool block = stock.StockShape == StockShapeType::Square;
    QJsonObject out;
    out.insert("length", stock.length);
    out.insert("width", block ? stock.width : stock.diameter);
    out.insert("height", block ? stock.height : stock.diameter);
    return out;
}

QJsonObject RecommendJob::general(const ProjectInfo& project, const QString& toolpathName,
                                  const QString& stage, const QString& operation)
{
    const StockInfo& stock = project.stStockInfo;
    QJsonObject model;
    model.insert("length", static_cast<double>(project.stModelInfo.modelLength));
    model.insert("width", static_cast<double>(project.stModelInfo.modelWidth));
    model.insert("height", static_cast<double>(project.stModelInfo.modelHeight));
    QJsonObject toolpath;
    toolpath.insert("name", toolpathName);
    toolpath.insert("stage", stage);
    // This job states its depth as requiredCutDepth, taken from the model; the 2D and 3D jobs send
    // machiningEndDepth from their request instead.
    toolpath.insert("requiredCutDepth", static_cast<double>(project.stModelInfo.fluteDepth()));
    toolpath.insert(
        "zReserveThickness",
        static_cast<double>(stock.material.metalDuty == 1 ? kMetalZReserve : kOtherZReserve));
    // An empty operation leaves the key out altogether, so the engine sees no operation rather
    // than a blank one.
    if (!operation.isEmpty())
        toolpath.insert("operation", operation);
    QJsonObject job;
    job.insert("material", materialNamed(stock.materialobj.materialSubcategoryName));
    job.insert("blank", blank(stock));
    job.insert("model", model);
    job.insert("toolpaths", QJsonArray{toolpath});
    return job;
}

QJsonObject RecommendJob::graph2D(const StockInfo& stock, const Graph2DRecommendParams& request,
                                  const SelectionBounds& bounds)
{
    QJsonObject model;
    if (bounds.valid)
        putExtents(model, bounds);
    // A negative radius or spacing means there is no value and the key is omitted. Zero passes the
    // test and is sent.
    if (request.minCornerRadius >= 0.0f)
        model.insert("minCornerRadius", static_cast<double>(request.minCornerRadius));
    if (request.minLineSpacing >= 0.0f)
        model.insert("minLineSpacing", static_cast<double>(request.minLineSpacing));

    QJsonObject toolpath;
    toolpath.insert("name", request.toolpathName);
    // The request's end depth goes out with its sign unchanged, unlike feature3D, which negates a
    // depth.
    toolpath.insert("machiningEndDepth", request.machiningEndDepth);
    toolpath.insert("zReserveThickness", 0.0);
    // A pocket ignores request.operation: its operation is fixed, and the toolpath asks for two
    // roles, each with an operation of its own and a repeat of the depth and reserve.
    if (request.isPocket) {
        toolpath.insert("operation", "2d_pocket");
        QJsonArray roles;
        const char* const kRoles[][2] = {{"roughing_main_tool", "2d_pocket_roughing"},
                                         {"cleanup_small_tool", "2d_pocket_cleanup"}};
        for (const auto& role : kRoles) {
            QJsonObject entry;
            entry.insert("role", role[0]);
            entry.insert("operation", role[1]);
            entry.insert("machiningEndDepth", request.machiningEndDepth);
            entry.insert("zReserveThickness", 0.0);
            roles.append(entry);
        }
        toolpath.insert("toolRoles", roles);
    } else if (!request.operation.isEmpty()) {
        toolpath.insert("operation", request.operation);
    }
    QJsonObject job;
    job.insert("material", materialNamed(request.materialName));
    job.insert("blank", blank(stock));
    job.insert("model", model);
    job.insert("toolpaths", QJsonArray{toolpath});
    return job;
}

QJsonObject RecommendJob::feature3DModel(const SelectionBounds& bounds, float minCornerRadius)
{
    QJsonObject model;
    if (bounds.valid)
        putExtents(model, bounds);
    // As in the 2D job, a negative radius is left out and zero is kept.
    if (minCornerRadius >= 0.0f)
        model.insert("minCornerRadius", static_cast<double>(minCornerRadius));
    return model;
}

QJsonObject RecommendJob::feature3D(const StockInfo& stock, const Feature3DRecommendParams& request,
                                    const QJsonObject& model)
{
    QJsonObject toolpath;
    toolpath.insert("name", request.toolpathName);
    toolpath.insert("stage", request.stage);
    toolpath.insert("operation", request.operation);
    // The request holds a depth and the job wants an end position, so the sign flips: a
    // machiningDepth of 5 is sent as -5.
    toolpath.insert("machiningEndDepth", -request.machiningDepth);
    toolpath.insert("zReserveThickness", request.zReserveThickness);
    if (!request.contourMode.isEmpty())
        toolpath.insert("contourMode", request.contourMode);
    QJsonObject job;
    job.insert("material", materialNamed(request.materialName));
    job.insert("blank", blank(stock));
    job.insert("model", model);
    job.insert("toolpaths", QJsonArray{toolpath});
    return job;
}

ToolRecommendationStatus RecommendJob::statusOf(const QString& engineStatus, int libraryCount)
{
    // The count is tested before the word, so an "ok" for a library of zero cutters still reads as
    // EmptyLibrary.
    if (libraryCount <= 0 || engineStatus == QLatin1String("empty_library"))
        return ToolRecommendationStatus::EmptyLibrary;
    if (engineStatus == QLatin1String("ok"))
        return ToolRecommendationStatus::Success;
    // Any other word, an empty one included, lands here.
    return ToolRecommendationStatus::NoMatchingTool;
}

ToolRecommendationStatus
RecommendJob::failureStatusOf(const ToolRecommendationParseOutcome& outcome, int libraryCount)
{
    const ToolRecommendationStatus status = statusOf(outcome.engineStatus, libraryCount);
    // Meant for outcomes whose success flag is false. With 12 cutters, "ok" maps to Success and is
    // turned into ParseError, while "empty_library" passes through unchanged.
    return status == ToolRecommendationStatus::Success ? ToolRecommendationStatus::ParseError
                                                       : status;
}

// The success flag is not consulted, so a failed outcome also yields a result with whatever cutter
// it holds. answerGraph2D calls this for failed outcomes too.
RecommendedToolResult RecommendJob::resultOf(const ToolRecommendationParseOutcome& outcome)
{
    RecommendedToolResult result;
    result.tool = outcome.recommendation.tool;
    for (const ToolCandidate& candidate : outcome.recommendation.candidates)
        result.alternatives << candidate.tool;
    result.role = outcome.recommendation.role;
    result.operation = outcome.recommendation.operation;
    return result;
}

// Only the first outcome is read; later ones are ignored. toolCount serves just the empty case,
// since a failure reports the outcome's own library count.
void RecommendJob::answerGeneral(const QVector<ToolRecommendationParseOutcome>& outcomes,
                                 int toolCount, ToolRecommendationResponse& response)
{
    if (outcomes.isEmpty()) {
        failParse(toolCount, response);
        return;
    }
    const ToolRecommendationParseOutcome& first = outcomes.first();
    if (first.success) {
        // The general rule set names no role: the result carries none.
        RecommendedToolResult result = resultOf(first);
        result.role.clear();
        result.operation.clear();
        response.status = ToolRecommendationStatus::Success;
        response.results = {result};
        return;
    }
    // The outcome's stage wins when it has one; otherwise the stage the response arrived with is
    // kept.
    const QString stage =
        first.recommendation.stage.isEmpty() ? response.failure.stage : first.recommendation.stage;
    failFromOutcome(first, failureStatusOf(first, first.libraryCount), first.libraryCount,
                    first.rejectedCount, first.topRejectReasons, stage, response);
}

// Unlike the other two entries, this one reads every outcome and succeeds as soon as one of them
// did.
void RecommendJob::answerGraph2D(const QVector<ToolRecommendationParseOutcome>& outcomes,
                                 int toolCount, bool isPocket, ToolRecommendationResponse& response)
{
    if (outcomes.isEmpty()) {
        failParse(toolCount, response);
        return;
    }
    QList<RecommendedToolResult> results;
    int rejected = 0;
    QStringList reasons;
    bool anySuccess = false;
    for (const ToolRecommendationParseOutcome& outcome : outcomes) {
        // Results are collected from failed outcomes as well, so without a pocket the list keeps
        // one entry per outcome, in order.
        results << resultOf(outcome);
        // Rejections are summed, while reasons are merged without repeats in order of first
        // appearance: counts 4 and 3 give 7, and reasons A, B and B, C give A, B, C.
        rejected += outcome.rejectedCount;
        for (const QString& reason : outcome.topRejectReasons)
            if (!reasons.contains(reason))
                reasons << reason;
        anySuccess = anySuccess || outcome.success;
    }
    if (anySuccess) {
        if (isPocket) {
            // The card has one slot: the first role that found a cutter fills it.
            QList<RecommendedToolResult> usable;
            // The cutter itself is tested here, not the outcome's success flag, which is no longer
            // at hand in the result.
            for (const RecommendedToolResult& result : results)
                if (RecommendedToolValidity::isValidTool(result.tool))
                    usable << result;
            if (usable.size() >= 2)
                usable = {usable.first()};
            results = usable;
        }
        response.status = ToolRecommendationStatus::Success;
        response.results = results;
        return;
    }
    // A failure still carries the collected results. Its status and name come from the first
    // outcome, but the rejected count and reasons cover all of them, and the stage is left empty.
    response.results = results;
    failFromOutcome(outcomes.first(), failureStatusOf(outcomes.first(), toolCount), toolCount,
                    rejected, reasons, QString(), response);
}

// Works as answerGeneral does, from the first outcome alone, except that the result keeps its role
// and operation.
void RecommendJob::answerFeature3D(const QVector<ToolRecommendationParseOutcome>& outcomes,
                                   int toolCount, ToolRecommendationResponse& response)
{
    if (outcomes.isEmpty()) {
        failParse(toolCount, response);
        return;
    }
    const ToolRecommendationParseOutcome& first = outcomes.first();
    if (first.success) {
        response.status = ToolRecommendationStatus::Success;
        response.results = {resultOf(first)};
        return;
    }
    const QString stage =
        first.recommendation.stage.isEmpty() ? response.failure.stage : first.recommendation.stage;
    failFromOutcome(first, failureStatusOf(first, first.libraryCount), first.libraryCount,
                    first.rejectedCount, first.topRejectReasons, stage, response);
}
