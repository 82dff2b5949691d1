/*
 * Walks the engine's JSON array and turns each usable element, or each role inside it, into a
 * parse outcome. Loading from a path or from bytes ends in parseJson, which empties both lists,
 * lets the item and role parsers fill in the toolpath facts, and leaves status, counts, reasons
 * and cutters to one shared summary reader. Cutter ids pass through the replaceable lookup, so a
 * different lookup must be set before parsing. Failed outcomes are kept beside the successful
 * ones, while the recommendations list holds successes only.
 */
#include "recommend/ToolRecommendationHandler.h"

#include "library/CutterLibraryStore.h"
#include "model/Tool.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Whole numbers only; anything else reads as 0.
std::int32_t wholeNumber(const QJsonValue& v)
{
    // A number written as a JSON string, such as "3", is not a double and reads as 0.
    if (!v.isDouble())
        return 0;
    const double x = v.toDouble();
    // The range is checked before the cast because converting an out-of-range double to an integer
    // is undefined. So 3.0 gives 3, while 2.5 and 1e12 give 0.
    if (std::floor(x) != x || x < INT32_MIN || x > INT32_MAX)
        return 0;
    return static_cast<std::int32_t>(x);
}

} // namespace

// The default lookup asks for the library store only when it is called, so constructing a handler
// does not touch the store.
ToolRecommendationHandler::ToolRecommendationHandler(QObject* parent)
    : QObject(parent), cutterLookup([](const QString& id, Tool& tool) {
          return CutterLibraryStore::instance().getCutterFromSql(id, tool);
      })
{
}

bool ToolRecommendationHandler::loadFromJson(const QString& path)
{
    QFile file(path);
    // This failure returns before anything is cleared, so the lists keep what an earlier load left
    // in them.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Failed to open file:" << path;
        return false;
    }
    return loadFromJsonData(file.readAll());
}

bool ToolRecommendationHandler::loadFromJsonData(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        recommendations.clear();
        outcomes.clear();
        qDebug() << "JSON parse error:" << error.errorString();
        return false;
    }
    return parseJson(document);
}

bool ToolRecommendationHandler::parseJson(const QJsonDocument& document)
{
    recommendations.clear();
    outcomes.clear();
    if (!document.isArray()) {
        qDebug() << "JSON root is not an array";
        return false;
    }
    // Positions in the two lists need not match: after one failed and one successful outcome,
    // recommendation 0 belongs to outcome 1.
    auto keep = [this](const ToolRecommendationParseOutcome& outcome) {
        outcomes.append(outcome);
        if (outcome.success)
            recommendations.append(outcome.recommendation);
    };
    for (const QJsonValue& value : document.array()) {
        if (!value.isObject())
            continue;
        const QJsonObject element = value.toObject();
        const QJsonValue roles = element.value(QStringLiteral("roleResults"));
        // With a roleResults array, each role object gives its own outcome and the element's own
        // summary fields are not read. An empty array therefore gives no outcome at all.
        if (roles.isArray()) {
            for (const QJsonValue& role : roles.toArray()) {
                if (!role.isObject())
                    continue;
                ToolRecommendationParseOutcome outcome;
                parseRoleSummaryItem(element, role.toObject(), outcome);
                keep(outcome);
            }
        } else {
            ToolRecommendationParseOutcome outcome;
            // An element without a toolpath is dropped here and leaves no outcome, while a role
            // without one is kept with empty names.
            if (parseRecommendationItem(element, outcome))
                keep(outcome);
        }
    }
    // Sent after both lists are complete, so a directly connected slot can read them. An empty
    // array also gets here and counts as loaded.
    emit recommendationLoaded();
    return true;
}

void ToolRecommendationHandler::parseRoleSummaryItem(const QJsonObject& element,
                                                     const QJsonObject& roleSummary,
                                                     ToolRecommendationParseOutcome& outcome) const
{
    outcome = ToolRecommendationParseOutcome();
    if (element.contains(QStringLiteral("toolpath"))) {
        const QJsonObject toolpath = element.value(QStringLiteral("toolpath")).toObject();
        outcome.recommendation.toolpathName = toolpath.value(QStringLiteral("name")).toString();
        outcome.recommendation.stage = toolpath.value(QStringLiteral("stage")).toString();
        // The toolpath's depth is only a fallback. With 12 on the toolpath and 8 on the role, this
        // step is skipped and the summary reader stores 8.
        if (!roleSummary.contains(QStringLiteral("effectiveCutDepth")))
            outcome.recommendation.effectiveCutDepth =
                toolpath.value(QStringLiteral("effectiveCutDepth")).toDouble(0.0);
    }
    fillOutcomeFromToolSummary(roleSummary, outcome);
}

bool ToolRecommendationHandler::parseRecommendationItem(
    const QJsonObject& element, ToolRecommendationParseOutcome& outcome) const
{
    outcome = ToolRecommendationParseOutcome();
    if (!element.contains(QStringLiteral("toolpath")))
        return false;
    const QJsonObject toolpath = element.value(QStringLiteral("toolpath")).toObject();
    outcome.recommendation.toolpathName = toolpath.value(QStringLiteral("name")).toString();
    outcome.recommendation.stage = toolpath.value(QStringLiteral("stage")).toString();
    // requiredCutDepth steps in only when the toolpath has no effectiveCutDepth, and 0 remains
    // when both are absent. A depth on the element itself still replaces this value in the summary
    // reader.
    outcome.recommendation.effectiveCutDepth =
        toolpath.contains(QStringLiteral("effectiveCutDepth"))
            ? toolpath.value(QStringLiteral("effectiveCutDepth")).toDouble(0.0)
            : toolpath.value(QStringLiteral("requiredCutDepth")).toDouble(0.0);
    fillOutcomeFromToolSummary(element, outcome);
    return true;
}

bool ToolRecommendationHandler::fillOutcomeFromToolSummary(
    const QJsonObject& summary, ToolRecommendationParseOutcome& outcome) const
{
    outcome.engineStatus = summary.value(QStringLiteral("engineStatus")).toString();
    outcome.libraryCount = wholeNumber(summary.value(QStringLiteral("libraryCount")));
    outcome.rejectedCount = wholeNumber(summary.value(QStringLiteral("rejectedCount")));
    outcome.topRejectReasons.clear();
    // toString gives an empty string for a value that is not a string, so such entries are dropped
    // along with the empty ones.
    for (const QJsonValue& reason : summary.value(QStringLiteral("topRejectReasons")).toArray())
        if (!reason.toString().isEmpty())
            outcome.topRejectReasons << reason.toString();

    ToolRecommendationItem& item = outcome.recommendation;
    item.role = summary.value(QStringLiteral("role")).toString();
    item.operation = summary.value(QStringLiteral("operation")).toString();
    if (summary.contains(QStringLiteral("effectiveCutDepth")))
        item.effectiveCutDepth = summary.value(QStringLiteral("effectiveCutDepth")).toDouble(0.0);

    const QJsonValue recommended = summary.value(QStringLiteral("recommendedTool"));
    // The return value says that the summary was read, not that a cutter was found; callers must
    // look at outcome.success. Counts and reasons are filled before this point, so a failed
    // outcome can still explain itself.
    if (!recommended.isObject()) {
        outcome.success = false;
        return true;
    }
    const QString toolId = recommended.toObject().value(QStringLiteral("toolId")).toString();
    // A cutter the lookup does not find fails the whole outcome, and no candidate takes its place
    // because the candidates are read only afterwards.
    if (toolId.isEmpty() || !getToolById(toolId, item.tool)) {
        outcome.success = false;
        return true;
    }

    item.candidates.clear();
    for (const QJsonValue& c : summary.value(QStringLiteral("candidates")).toArray()) {
        if (!c.isObject())
            continue;
        const QJsonObject candidate = c.toObject();
        ToolCandidate entry;
        // An unknown alternative is merely skipped, so the list can be shorter than the engine's,
        // or empty, while the outcome still succeeds.
        if (!getToolById(candidate.value(QStringLiteral("toolId")).toString(), entry.tool))
            continue;
        entry.score = wholeNumber(candidate.value(QStringLiteral("score")));
        item.candidates.append(entry);
    }
    // Stable: equal scores keep the engine's order.
    std::stable_sort(
        item.candidates.begin(), item.candidates.end(),
        [](const ToolCandidate& a, const ToolCandidate& b) { return a.score > b.score; });
    outcome.success = true;
    return true;
}

bool ToolRecommendationHandler::fetchToolInfo(const QString& toolId, Tool& tool) const
{
    return getToolById(toolId, tool);
}

bool ToolRecommendationHandler::getToolById(const QString& toolId, Tool& tool) const
{
    // Calling an empty std::function throws, so an unset lookup is tested first and reads as "not
    // found".
    return cutterLookup && cutterLookup(toolId, tool);
}

ToolRecommendationItem ToolRecommendationHandler::getRecommendationAt(int index) const
{
    // An index out of range gives a default item, whose toolpath name is empty, instead of
    // tripping the vector's bounds check.
    if (index < 0 || index >= recommendations.size())
        return {};
    return recommendations.at(index);
}
