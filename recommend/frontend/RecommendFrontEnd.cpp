// The three request entries of ToolRecommendationAPI: check the request,
// write the job record, run the entry's rule engine over the candidate
// cutters and read its answer back.
#include "recommend/ToolRecommendationAPI.h"

#include "recommend/RecommendedToolValidity.h"
#include "recommend/ToolRecommendationHandler.h"
#include "recommend/engine/ToolRecommender.h"
#include "recommend/frontend/RecommendJobRecords.h"
#include "recommend/strategies/Feature3DToolStrategy.h"
#include "recommend/strategies/Graph2DToolStrategy.h"
#include "recommend/strategies/ToolFilter.h"

#include "library/CutterLibraryStore.h"
#include "model/CutterReachRule.h"
#include "model/Tools.h"
#include "project/ProjectManager.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace {

// One engine per rule set, loaded on first use and kept for the process,
// a failed load included: a broken rule set is not read again.
struct EngineCache
{
    std::unique_ptr<ToolRecommender> engine;
    QString path;
};

ToolRecommender& cachedEngine(EngineCache& cache, const QString& path)
{
    if (!cache.engine || cache.path != path) {
        cache.engine = std::make_unique<ToolRecommender>(path);
        cache.path = path;
    }
    return *cache.engine;
}

ToolRecommender& generalEngine()
{
    static EngineCache cache;
    return cachedEngine(cache, QStringLiteral(":/config/production_rules.dat"));
}

ToolRecommender& graph2DEngine()
{
    static EngineCache cache;
    return cachedEngine(cache, QStringLiteral(":/config/production_rules_2d.dat"));
}

ToolRecommender& feature3DEngine()
{
    static EngineCache cache;
    return cachedEngine(cache, QStringLiteral(":/config/production_rules_3d.dat"));
}

QString frontEndText(const char* text)
{
    return QCoreApplication::translate("ToolRecommendationAPI", text);
}

ToolRecommendationResponse startedResponse(const QString& toolpathName, const QString& stage)
{
    ToolRecommendationResponse response;
    response.failure.toolpathName = toolpathName;
    response.failure.stage = stage;
    return response;
}

void fail(ToolRecommendationResponse& response, ToolRecommendationStatus status, int libraryCount,
          int rejectedCount, const QStringList& reasons, const QString& message = QString())
{
    response.status = status;
    response.failure = ToolRecommendationAPI::makeFailureInfo(status, response.failure.toolpathName,
                                                              response.failure.stage, libraryCount,
                                                              rejectedCount, reasons);
    if (!message.isEmpty())
        response.failure.message = message;
}

// The material and chuck check both request entries begin with.
bool projectFactsMissing(const QString& materialId, const QList<double>& chucks,
                         ToolRecommendationResponse& response)
{
    if (!materialId.isEmpty() && !chucks.isEmpty())
        return false;
    fail(response, ToolRecommendationStatus::InvalidInput, 0, 0, {},
         materialId.isEmpty()
             ? frontEndText("Workpiece material is not set. Please configure material in "
                            "project settings first.")
             : frontEndText("Chuck diameter is not set. Please configure chuck diameter in "
                            "project settings first."));
    return true;
}

// Runs the engine and parses its answer; false when it could not be read.
bool runEngine(ToolRecommender& engine, const QJsonObject& job, const QList<Tool>& tools,
               QVector<ToolRecommendationParseOutcome>& outcomes)
{
    ToolRecommendationHandler handler;
    if (!handler.loadFromJsonData(engine.process(job, tools)))
        return false;
    outcomes = handler.getParseOutcomes();
    return true;
}

// The cutters whose length below the holder clears the cut depth, where
// the flute is asked less than the whole depth (a four-axis job's radial
// layers): the holder would otherwise meet the bar. The rotary rule's own
// part (model/RotaryReachRule.h), so that the road proposes no cutter its
// toolpath's check refuses; a length not known is taken as it stands.
QList<Tool> reaching(const QList<Tool>& tools, const ModelInfo& model)
{
    if (!model.holderJudgedApart())
        return tools;
    QList<Tool> kept;
    for (const Tool& tool : tools)
        if (cutterreach::shortBelowHolder(tool, static_cast<double>(model.requiredCutDepth))
                .isEmpty())
            kept << tool;
    return kept;
}

// The first collet the project lacks whose cutters `trial` finds one
// among (its name), as a sentence; empty when none serves.
QString otherColletServes(const QList<double>& collets, const std::function<QString(double)>& trial)
{
    for (double collet : ToolRecommendationAPI::chuckDiametersFromCodes({0, 1, 2, 3, 4})) {
        if (collets.contains(collet))
            continue;
        const QString served = trial(collet);
        if (!served.isEmpty())
            return frontEndText("A %1 mm collet would hold %2, which serves this toolpath.")
                .arg(QString::number(collet, 'g', 6), served);
    }
    return QString();
}

// When no collet serves: how far the longest flute of the library falls
// short of the cut depth, naming that cutter; empty when it does not. The
// library's cutters of every shank count (one the user added too): where
// the one that reaches has a shank no collet the set-up offers holds, the
// sentence says so rather than that no flute reaches.
QString longestFluteShort(const QString& materialId, double requiredDepth)
{
    if (!(requiredDepth > 0.0))
        return QString();
    QList<double> shanks;
    for (const Tools& group : CutterLibraryStore::instance().getAllCutterGroups())
        for (const Tool& tool : group.getTools())
            if (tool.getHandleDiameter() > 0.0 && !shanks.contains(tool.getHandleDiameter()))
                shanks << tool.getHandleDiameter();
    const QList<double> offered = cutterreach::offeredCollets();
    const auto held = [&offered](const Tool& tool) {
        return std::any_of(offered.begin(), offered.end(), [&tool](double size) {
            return std::fabs(size - tool.getHandleDiameter()) < 1e-6;
        });
    };
    std::optional<Tool> longestHeld;
    std::optional<Tool> longest;
    for (const Tool& tool :
         CutterLibraryStore::instance().getToolsByHandleDiametersAndMaterial(shanks, materialId)) {
        if (!longest || tool.getFluteLength() > longest->getFluteLength())
            longest = tool;
        if (held(tool) && (!longestHeld || tool.getFluteLength() > longestHeld->getFluteLength()))
            longestHeld = tool;
    }
    const QString depth = QString::number(requiredDepth, 'f', 1);
    if (!longest || !(longest->getFluteLength() > 0.0))
        return QString();
    if (longest->getFluteLength() < requiredDepth)
        return frontEndText("The cut depth is %1 mm; the longest flute in the library, for any "
                            "collet, is %2 mm (\"%3\"). Add a cutter that reaches the depth.")
            .arg(depth, QString::number(longest->getFluteLength(), 'g', 6), longest->getToolName());
    if (held(*longest) || (longestHeld && longestHeld->getFluteLength() >= requiredDepth))
        return QString();
    const QString heldPart =
        longestHeld ? frontEndText("the longest flute on a cutter they hold is %1 mm (\"%2\")")
                          .arg(QString::number(longestHeld->getFluteLength(), 'g', 6),
                               longestHeld->getToolName())
                    : frontEndText("they hold no cutter with cutting data for the material");
    QStringList sizes;
    for (double size : offered)
        sizes << QString::number(size, 'g', 6);
    return frontEndText("The cut depth is %1 mm; of the collets the project settings offer (%2 "
                        "mm), %3. \"%4\" reaches the depth with its %5 mm flute, but no "
                        "collet offered holds its %6 mm shank. Add a cutter that reaches the "
                        "depth on a shank one of them holds.")
        .arg(depth, sizes.join(QStringLiteral(", ")), heldPart, longest->getToolName(),
             QString::number(longest->getFluteLength(), 'g', 6),
             QString::number(longest->getHandleDiameter(), 'g', 6));
}

// When a flute long enough is in the library but on cutters that fail the
// other rules (too wide for the part's narrowest hole, of another kind),
// while those that meet them fall short: a cutter that meets them all and
// reaches is what the user must add. Empty when the flute rule was met.
QString fluteShortOnTheFittingCutters(const QStringList& failedRules, double cutDepth)
{
    if (!failedRules.contains(QStringLiteral("Flute is shorter than the cut depth")) ||
        !(cutDepth > 0.0))
        return QString();
    return frontEndText("The cut depth is %1 mm; no cutter in the library that meets the other "
                        "rules has a flute that long. Add a cutter that reaches the depth.")
        .arg(QString::number(cutDepth, 'f', 1));
}

// Whether a cutter of the library, for any collet, would serve the job but
// for its depth: the job asked again with no cut depth. Then the depth is
// what stands in the way, though some flute in the library reaches it (on
// a cutter that fails another rule).
bool servesButForTheDepth(ToolRecommender& engine, QJsonObject job, const QString& materialId,
                          const ModelInfo& model)
{
    QJsonArray toolpaths = job.value(QStringLiteral("toolpaths")).toArray();
    if (toolpaths.isEmpty())
        return false;
    QJsonObject toolpath = toolpaths.first().toObject();
    toolpath.insert(QStringLiteral("requiredCutDepth"), 0.0);
    toolpaths.replace(0, toolpath);
    job.insert(QStringLiteral("toolpaths"), toolpaths);
    const QList<Tool> tools =
        reaching(CutterLibraryStore::instance().getToolsByHandleDiametersAndMaterial(
                     ToolRecommendationAPI::chuckDiametersFromCodes({0, 1, 2, 3, 4}), materialId),
                 model);
    QVector<ToolRecommendationParseOutcome> outcomes;
    ToolRecommendationResponse trial;
    if (tools.isEmpty() || !runEngine(engine, job, tools, outcomes))
        return false;
    RecommendJob::answerGeneral(outcomes, tools.size(), trial);
    return ToolRecommendationAPI::hasValidRecommendedTool(trial);
}

// The last word where neither another collet nor a longer flute would
// serve: what the user must bring is a cutter that meets the rules the
// notice lists after it.
QString noCutterServesAnyCollet()
{
    return frontEndText("No cutter in the library meets these rules with any collet: add one "
                        "that does.");
}

// The refusal with what would serve appended. Where that names a remedy
// (a collet, a longer flute, a cutter of the stock's duty), it takes the
// place of the generic advice to adjust the stock blank size, the model
// or the parameters: by then the set-up's fit question has made the stock
// hold the part, and a user sent back to it would type sizes that change
// nothing. Where nothing in the library serves, the advice stays.
void sayWhatWouldServe(ToolRecommendationResponse& response, const QString& hint)
{
    if (hint.isEmpty())
        return;
    if (hint != noCutterServesAnyCollet() &&
        response.failure.message ==
            ToolRecommendationAPI::standardMessage(ToolRecommendationStatus::NoMatchingTool))
        response.failure.message = frontEndText(
            "Tools are available, but none satisfy the recommendation rules for this toolpath.");
    response.failure.message += QStringLiteral("\n") + hint;
}

// With no cutter for the project's collets: the collet the library's
// cutters would need, or, when none serves with any collet, how far the
// longest flute falls short of the cut depth, or, when a long flute is in
// the library on cutters that fail the other rules, that one meeting them
// must reach the depth, or that a cutter meeting the rules is wanted.
QString whatWouldServe(ToolRecommender& engine, const QJsonObject& job, const QString& materialId,
                       const QList<double>& collets, const ModelInfo& model,
                       const QStringList& failedRules)
{
    const double requiredDepth = model.fluteDepth();
    const QString collet = otherColletServes(collets, [&](double other) {
        const QList<Tool> tools =
            reaching(CutterLibraryStore::instance().getToolsByHandleDiametersAndMaterial(
                         {other}, materialId),
                     model);
        QVector<ToolRecommendationParseOutcome> outcomes;
        ToolRecommendationResponse trial;
        if (tools.isEmpty() || !runEngine(engine, job, tools, outcomes))
            return QString();
        RecommendJob::answerGeneral(outcomes, tools.size(), trial);
        return trial.status == ToolRecommendationStatus::Success && !trial.results.isEmpty()
                   ? trial.results.first().tool.getToolName()
                   : QString();
    });
    if (!collet.isEmpty())
        return collet;
    if (const QString flute = longestFluteShort(materialId, requiredDepth); !flute.isEmpty())
        return flute;
    if (servesButForTheDepth(engine, job, materialId, model))
        if (const QString flute = fluteShortOnTheFittingCutters(failedRules, requiredDepth);
            !flute.isEmpty())
            return flute;
    return noCutterServesAnyCollet();
}

// The cutter a request filtered by metal duty (0 or 1) would need, as a
// sentence; empty without the filter.
QString dutyWanted(std::int32_t metalDutyFilter)
{
    if (metalDutyFilter == 1)
        return frontEndText("Add a metal-duty cutter for this toolpath to the library.");
    if (metalDutyFilter == 0)
        return frontEndText("Add a non-metal-duty cutter for this toolpath to the library.");
    return QString();
}

// The cutters of `collets` a 3D feature request may use: its material's,
// of the duty it asks for when it asks for one.
QList<Tool> feature3DTools(const Feature3DRecommendParams& params, const QList<double>& collets)
{
    QList<Tool> tools = ToolFilter::initialTools(params.materialId, collets);
    if (params.metalDutyFilter != 0 && params.metalDutyFilter != 1)
        return tools;
    QList<Tool> kept;
    for (const Tool& tool : tools)
        if (tool.getMetalDuty() == params.metalDutyFilter)
            kept << tool;
    return kept;
}

// The narrowest width a drawing's measures ask a cutter to pass: its
// narrowest gap or the diameter of its smallest inside corner; 0 when
// neither was measured.
double narrowestFeature(const Graph2DRecommendParams& params)
{
    double width = 0.0;
    for (double measured : {static_cast<double>(params.minLineSpacing),
                            2.0 * static_cast<double>(params.minCornerRadius)})
        if (measured > 0.0 && (width == 0.0 || measured < width))
            width = measured;
    return width;
}

// With no cutter as narrow as the drawing's narrowest feature (a gear's
// tooth gaps and roots against the smallest cutter of the collet): the
// narrowest cutter that meets every other rule and fits inside the
// selection, as a machinist would take. The cut keeps material only where
// the drawing is narrower than the cutter, which the note says. False when
// no cutter serves even so.
bool narrowestThatServes(ToolRecommender& engine, QJsonObject job, const QList<Tool>& tools,
                         const SelectionBounds& bounds, const Graph2DRecommendParams& params,
                         ToolRecommendationResponse& response)
{
    const double width = narrowestFeature(params);
    if (width <= 0.0)
        return false;
    QJsonObject model = job.value(QStringLiteral("model")).toObject();
    model.remove(QStringLiteral("minCornerRadius"));
    model.remove(QStringLiteral("minLineSpacing"));
    job.insert(QStringLiteral("model"), model);
    const double inside = std::min(bounds.extentX, bounds.extentY);
    QList<Tool> fitting;
    for (const Tool& tool : tools)
        if (tool.getDiameter() < inside)
            fitting << tool;
    QVector<ToolRecommendationParseOutcome> outcomes;
    ToolRecommendationResponse trial = startedResponse(params.toolpathName, QString());
    if (fitting.isEmpty() || !runEngine(engine, job, fitting, outcomes))
        return false;
    RecommendJob::answerGraph2D(outcomes, fitting.size(), params.isPocket, trial);
    if (!ToolRecommendationAPI::hasValidRecommendedTool(trial))
        return false;
    RecommendedToolResult& first = trial.results.first();
    for (const Tool& other : first.alternatives)
        if (RecommendedToolValidity::isValidTool(other) &&
            other.getDiameter() < first.tool.getDiameter())
            first.tool = other;
    trial.note = frontEndText("No cutter in the library is as narrow as the drawing's narrowest "
                              "feature (%1 mm). %2, the narrowest that meets the other rules, "
                              "leaves material where the drawing is narrower than it.")
                     .arg(QString::number(width, 'f', 2), first.tool.getToolName());
    response = trial;
    return true;
}

const char* const kNoObjectsMessage =
    "No valid machining objects selected. Please select objects for this toolpath first.";

// The flute rule's reason names the depth and the longest flute the
// collets hold, with its cutter: "shorter than the cut depth" alone leaves
// the user guessing by how much, and which cutter came nearest.
void nameTheFluteShortfall(ToolRecommendationResponse& response, double depth,
                           const QList<Tool>& tools)
{
    const QString reason = QStringLiteral("Flute is shorter than the cut depth");
    const int at = static_cast<int>(response.failure.reasons.indexOf(reason));
    if (at < 0 || !(depth > 0.0))
        return;
    const Tool* longest = nullptr;
    for (const Tool& tool : tools)
        if (!longest || tool.getFluteLength() > longest->getFluteLength())
            longest = &tool;
    if (!longest)
        return;
    // A held flute that reaches is on a cutter another rule refuses.
    response.failure.reasons[at] =
        longest->getFluteLength() >= depth
            ? frontEndText("Flute is shorter than the cut depth: the cut is %1 mm deep, and "
                           "the held cutters whose flute reaches it, as \"%2\" (%3 mm), fail "
                           "the other rules")
                  .arg(QString::number(depth, 'f', 2), longest->getToolName(),
                       QString::number(longest->getFluteLength(), 'g', 6))
            : frontEndText("Flute is shorter than the cut depth: the cut is %1 mm deep, and the "
                           "longest flute the project's collets hold, on \"%2\", is %3 mm")
                  .arg(QString::number(depth, 'f', 2), longest->getToolName(),
                       QString::number(longest->getFluteLength(), 'g', 6));
}

// The general job's cut depth, as its toolpath asks it.
double requiredCutDepth(const QJsonObject& job)
{
    const QJsonArray toolpaths = job.value(QStringLiteral("toolpaths")).toArray();
    return toolpaths.isEmpty()
               ? 0.0
               : toolpaths.first().toObject().value(QStringLiteral("requiredCutDepth")).toDouble();
}

// The model features' kind rule names the kinds the operation takes, as
// its rules file admits them: a refused kind alone does not say which
// cutter to choose.
void nameTheCutterKinds(ToolRecommendationResponse& response, const QString& operation)
{
    const QString reason = QStringLiteral("Cutter type does not suit this operation");
    const int at = static_cast<int>(response.failure.reasons.indexOf(reason));
    if (at < 0)
        return;
    response.failure.reasons[at] =
        operation == QLatin1String("3d_feature_finishing")
            ? frontEndText("Cutter type does not suit this operation: it takes a ball nose, a "
                           "ball-nose engraving bit or a flat end")
            : frontEndText("Cutter type does not suit this operation: it takes a flat end");
}

} // namespace

ToolRecommendationResponse ToolRecommendationAPI::recommend(const QString& toolpathName,
                                                            const QString& stage,
                                                            const QString& operation)
{
    ToolRecommendationResponse response = startedResponse(toolpathName, stage);
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const QString materialId = project.stStockInfo.materialobj.materialId;
    const QList<double> diameters = chuckDiametersFromCodes(project.vecClamDiameter);
    if (materialId.isEmpty() || diameters.isEmpty()) {
        fail(response, ToolRecommendationStatus::InvalidInput, 0, 0, {});
        return response;
    }
    ToolRecommender& engine = generalEngine();
    if (!engine.isRulesLoaded()) {
        fail(response, ToolRecommendationStatus::RulesUnavailable, 0, 0, {});
        return response;
    }
    const QJsonObject job = RecommendJob::general(project, toolpathName, stage, operation);
    const QList<Tool> tools = reaching(
        CutterLibraryStore::instance().getToolsByHandleDiametersAndMaterial(diameters, materialId),
        project.stModelInfo);
    QVector<ToolRecommendationParseOutcome> outcomes;
    if (!runEngine(engine, job, tools, outcomes)) {
        fail(response, ToolRecommendationStatus::ParseError, tools.size(), 0, {});
        return response;
    }
    RecommendJob::answerGeneral(outcomes, tools.size(), response);
    if (response.status == ToolRecommendationStatus::NoMatchingTool ||
        response.status == ToolRecommendationStatus::EmptyLibrary) {
        sayWhatWouldServe(response, whatWouldServe(engine, job, materialId, diameters,
                                                   project.stModelInfo, response.failure.reasons));
        nameTheFluteShortfall(response, requiredCutDepth(job), tools);
    }
    return response;
}

ToolRecommendationResponse ToolRecommendationAPI::recommendGraph2D(Graph2DRecommendParams params)
{
    ToolRecommendationResponse response = startedResponse(params.toolpathName, QString());
    Graph2DToolStrategy::fillProjectContext(params);
    if (projectFactsMissing(params.materialId, params.chuckDiameters, response))
        return response;
    const SelectionBounds bounds = Graph2DToolStrategy::computeSelectionBounds(params.objectIds);
    if (!bounds.valid) {
        fail(response, ToolRecommendationStatus::InvalidInput, 0, 0,
             {QStringLiteral("No valid selection bounding box for 2D tool recommendation.")},
             frontEndText(kNoObjectsMessage));
        return response;
    }
    ToolRecommender& engine = graph2DEngine();
    if (!engine.isRulesLoaded()) {
        fail(response, ToolRecommendationStatus::RulesUnavailable, 0, 0, {});
        return response;
    }
    const QJsonObject job = RecommendJob::graph2D(
        ProjectManager::getInstance().getProjectInfo().stStockInfo, params, bounds);
    const QList<Tool> tools = ToolFilter::initialTools(params.materialId, params.chuckDiameters);
    QVector<ToolRecommendationParseOutcome> outcomes;
    if (!runEngine(engine, job, tools, outcomes)) {
        fail(response, ToolRecommendationStatus::ParseError, tools.size(), 0, {});
        return response;
    }
    RecommendJob::answerGraph2D(outcomes, tools.size(), params.isPocket, response);
    if (response.status != ToolRecommendationStatus::NoMatchingTool &&
        response.status != ToolRecommendationStatus::EmptyLibrary)
        return response;
    if (narrowestThatServes(engine, job, tools, bounds, params, response))
        return response;
    // The default collet's cutters are too short for a cut through the
    // default stock: the collet whose cutters serve, as the 3D roads say.
    QString hint = otherColletServes(params.chuckDiameters, [&](double other) {
        const QList<Tool> others = ToolFilter::initialTools(params.materialId, {other});
        QVector<ToolRecommendationParseOutcome> trialOutcomes;
        ToolRecommendationResponse trial = startedResponse(params.toolpathName, QString());
        if (others.isEmpty() || !runEngine(engine, job, others, trialOutcomes))
            return QString();
        RecommendJob::answerGraph2D(trialOutcomes, others.size(), params.isPocket, trial);
        if (!hasValidRecommendedTool(trial) &&
            !narrowestThatServes(engine, job, others, bounds, params, trial))
            return QString();
        return trial.results.first().tool.getToolName();
    });
    if (hint.isEmpty())
        hint = longestFluteShort(params.materialId, params.machiningEndDepth);
    if (hint.isEmpty())
        hint = noCutterServesAnyCollet();
    sayWhatWouldServe(response, hint);
    return response;
}

// The width rule's reason names its limit and the widest cutter past it:
// "larger than the stage allows" alone leaves a user who added a cutter
// guessing which, and by how much. The limit is the rule's own (the
// stage's bound, or the narrowest corner's diameter it derives them from).
void nameTheWidthLimit(ToolRecommendationResponse& response, const QJsonObject& model,
                       const QString& operation, const QList<Tool>& tools)
{
    const QString reason = QStringLiteral("Cutter is larger than the stage allows");
    const int at = static_cast<int>(response.failure.reasons.indexOf(reason));
    if (at < 0)
        return;
    const QString key = operation == QLatin1String("3d_feature_finishing")
                            ? QStringLiteral("finishingMaxBallDiameter")
                            : QStringLiteral("roughingMaxToolDiameter");
    double limit = model.value(key).toDouble(-1.0);
    if (!(limit > 0.0) && model.value(QStringLiteral("minCornerRadius")).isDouble())
        limit = 2.0 * model.value(QStringLiteral("minCornerRadius")).toDouble();
    if (!(limit > 0.0))
        return;
    std::optional<Tool> widest;
    for (const Tool& tool : tools)
        if (tool.getDiameter() > limit + 1e-6 &&
            (!widest || tool.getDiameter() > widest->getDiameter()))
            widest = tool;
    if (!widest)
        return;
    response.failure.reasons[at] =
        frontEndText("Cutter is larger than the stage allows (the part's narrowest corner takes "
                     "cutters up to %1 mm across; \"%2\" is %3 mm)")
            .arg(QString::number(limit, 'f', 2), widest->getToolName(),
                 QString::number(widest->getDiameter(), 'g', 6));
}

ToolRecommendationResponse
ToolRecommendationAPI::recommend3DFeature(Feature3DRecommendParams params)
{
    ToolRecommendationResponse response = startedResponse(params.toolpathName, params.stage);
    Feature3DToolStrategy::fillProjectContext(params);
    if (projectFactsMissing(params.materialId, params.chuckDiameters, response))
        return response;
    if (params.machiningDepth <= 0.0 && params.operation != QLatin1String("3d_feature_finishing")) {
        fail(response, ToolRecommendationStatus::InvalidInput, 0, 0,
             {QStringLiteral("machiningEndDepth must be derived from max vertical face height.")},
             frontEndText("Machining depth is invalid. Please verify the selected objects or "
                          "faces."));
        return response;
    }
    const SelectionBounds bounds = Graph2DToolStrategy::computeSelectionBounds(
        Feature3DToolStrategy::resolveMeshIdsForBounds(params));
    const QJsonObject model = RecommendJob::feature3DModel(bounds, params.minCornerRadius);
    if (model.isEmpty()) {
        fail(response, ToolRecommendationStatus::InvalidInput, 0, 0,
             {QStringLiteral("No valid selection bounding box for 3D tool recommendation.")},
             frontEndText(kNoObjectsMessage));
        return response;
    }
    ToolRecommender& engine = feature3DEngine();
    if (!engine.isRulesLoaded()) {
        fail(response, ToolRecommendationStatus::RulesUnavailable, 0, 0, {},
             frontEndText("Recommendation rules file is missing or invalid."));
        return response;
    }
    const QJsonObject job = RecommendJob::feature3D(
        ProjectManager::getInstance().getProjectInfo().stStockInfo, params, model);
    // The collet whose cutters of the asked duty would serve, if any.
    const auto otherCollet = [&] {
        return otherColletServes(params.chuckDiameters, [&](double other) {
            const QList<Tool> others = feature3DTools(params, {other});
            QVector<ToolRecommendationParseOutcome> trialOutcomes;
            ToolRecommendationResponse trial;
            if (others.isEmpty() || !runEngine(engine, job, others, trialOutcomes))
                return QString();
            RecommendJob::answerFeature3D(trialOutcomes, others.size(), trial);
            return hasValidRecommendedTool(trial) ? trial.results.first().tool.getToolName()
                                                  : QString();
        });
    };
    const int before = ToolFilter::initialTools(params.materialId, params.chuckDiameters).size();
    const QList<Tool> tools = feature3DTools(params, params.chuckDiameters);
    if (tools.isEmpty() && before > 0) {
        fail(response, ToolRecommendationStatus::NoMatchingTool, before, before,
             {QStringLiteral("No tools match the required workpiece material duty.")},
             frontEndText("No tools match the workpiece material type for this toolpath."));
        // What would serve: another collet's cutter of that duty, or one
        // of that duty added to the library.
        const QString hint = otherCollet();
        response.failure.message +=
            QStringLiteral("\n") + (hint.isEmpty() ? dutyWanted(params.metalDutyFilter) : hint);
        return response;
    }
    QVector<ToolRecommendationParseOutcome> outcomes;
    if (!runEngine(engine, job, tools, outcomes)) {
        fail(response, ToolRecommendationStatus::ParseError, tools.size(), 0, {});
        return response;
    }
    RecommendJob::answerFeature3D(outcomes, tools.size(), response);
    if (response.status == ToolRecommendationStatus::NoMatchingTool ||
        response.status == ToolRecommendationStatus::EmptyLibrary) {
        QString hint = otherCollet();
        if (hint.isEmpty())
            hint = longestFluteShort(params.materialId, params.machiningDepth);
        if (hint.isEmpty())
            hint = fluteShortOnTheFittingCutters(
                response.failure.reasons,
                std::max(0.0, params.machiningDepth - params.zReserveThickness));
        // Only cutters of the stock's duty were judged: one more of them
        // is what would serve.
        if (hint.isEmpty())
            hint = dutyWanted(params.metalDutyFilter);
        if (hint.isEmpty())
            hint = noCutterServesAnyCollet();
        sayWhatWouldServe(response, hint);
        nameTheWidthLimit(response, model, params.operation, tools);
        nameTheFluteShortfall(
            response, std::max(0.0, params.machiningDepth - params.zReserveThickness), tools);
        nameTheCutterKinds(response, params.operation);
    }
    return response;
}

QList<RecommendedToolResult> ToolRecommendationAPI::getRecommendation(const QString& toolpathName,
                                                                      const QString& stage)
{
    const ToolRecommendationResponse response = recommend(toolpathName, stage, QString());
    return hasValidRecommendedTool(response) ? response.results : QList<RecommendedToolResult>{};
}
