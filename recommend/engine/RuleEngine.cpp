// One engine run: pre-filters, scores, ranking and the status of the result.
#include "recommend/engine/RuleValues.h"
#include "recommend/engine/ToolRecommender.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Stands in when a failed rule has no "onFail" object or that object has no "reason". It is
// ordinary text to the code below, so it can also appear among the topRejectReasons.
const QString kDefaultRejectReason = QStringLiteral("Rejected by pre-filter rule");

// A missing member, a null and a numeric text such as "5" all read as 0; only a JSON number
// counts. A score rule without a usable "score" therefore adds nothing, yet is still listed as
// matched.
double memberNumber(const QJsonObject& object, const QString& key)
{
    const QJsonValue v = object.value(key);
    return v.isDouble() ? v.toDouble() : 0.0;
}

} // namespace

// Each cutter goes one of two ways: a failed pre-filter puts it in rejected with a reason and
// skips scoring, otherwise it is scored and becomes a candidate. rank() then filters, orders and
// cuts the candidates, and the status is worked out from the library, the candidates before
// ranking and the list after it.
QJsonObject ToolRecommender::recommendForInput(const QJsonObject& input) const
{
    const double defaultScore = memberNumber(rules, QStringLiteral("defaultScore"));
    const QJsonArray preFilters = rules.value(QStringLiteral("preFilterRules")).toArray();
    const QJsonArray scoreRules = rules.value(QStringLiteral("scoreRules")).toArray();

    // The job part of the context is the same for every cutter: build it
    // once and swap only "tool".
    Context context = rulevalues::mapFromJson(input);
    const QString toolKey = QStringLiteral("tool");

    QJsonArray candidates;
    QJsonArray rejected;
    for (const QJsonValue& entry : toolLibrary) {
        const QJsonObject tool = entry.toObject();
        // insert() replaces the entry of the previous cutter, so the filters and score rules of
        // this round see the current cutter only. It has to come before firstFailedFilter() and
        // evaluate(), which read the context.
        context.insert(toolKey, rulevalues::fromJson(tool));

        const QJsonObject failed = firstFailedFilter(preFilters, context);
        // A failing rule always has "conditions", so it is never empty.
        if (!failed.isEmpty()) {
            QJsonObject record;
            // A cutter without an "id" gives an undefined value here, and inserting undefined into
            // a QJsonObject leaves the key out. The rule id below is written as an explicit null
            // instead.
            record.insert(QStringLiteral("toolId"), tool.value(QStringLiteral("id")));
            record.insert(QStringLiteral("toolName"), tool.value(QStringLiteral("name")));
            record.insert(QStringLiteral("ruleId"), failed.contains(QStringLiteral("id"))
                                                        ? failed.value(QStringLiteral("id"))
                                                        : QJsonValue(QJsonValue::Null));
            const QJsonObject onFail = failed.value(QStringLiteral("onFail")).toObject();
            record.insert(QStringLiteral("reason"), onFail.contains(QStringLiteral("reason"))
                                                        ? onFail.value(QStringLiteral("reason"))
                                                        : QJsonValue(kDefaultRejectReason));
            rejected.append(record);
            continue;
        }

        // Scores add up from the default: with defaultScore 50 and matching rules worth 20 and -5,
        // the cutter ends at 65. Nothing clamps the sum.
        double score = defaultScore;
        QJsonArray matched;
        QJsonArray reasons;
        for (const QJsonValue& r : scoreRules) {
            const QJsonObject rule = r.toObject();
            if (!evaluate(rule.value(QStringLiteral("conditions")), context))
                continue;
            score += memberNumber(rule, QStringLiteral("score"));
            matched.append(rule.contains(QStringLiteral("id")) ? rule.value(QStringLiteral("id"))
                                                               : QJsonValue(QJsonValue::Null));
            // A rule without a reason adds to matched but not to reasons, so the two arrays can
            // differ in length and must not be paired by index.
            if (rule.contains(QStringLiteral("reason")))
                reasons.append(rule.value(QStringLiteral("reason")));
        }
        QJsonObject candidate;
        candidate.insert(QStringLiteral("toolId"), tool.value(QStringLiteral("id")));
        candidate.insert(QStringLiteral("toolName"), tool.value(QStringLiteral("name")));
        candidate.insert(QStringLiteral("score"), score);
        candidate.insert(QStringLiteral("matchedRules"), matched);
        candidate.insert(QStringLiteral("reasons"), reasons);
        candidate.insert(toolKey, tool);
        candidates.append(candidate);
    }

    const QJsonArray ranked = rank(candidates);
    // The order of the tests matters. An empty library also leaves no candidates, so it must be
    // ruled out before "all_rejected" can mean that every cutter failed a pre-filter.
    QString status;
    if (toolLibrary.isEmpty())
        status = QStringLiteral("empty_library");
    else if (!ranked.isEmpty())
        status = QStringLiteral("ok");
    else if (candidates.isEmpty())
        status = QStringLiteral("all_rejected");
    else
        status = QStringLiteral("below_min_score");

    // Collects the first three distinct reasons in library order, not the three most frequent: A,
    // A, B, C, D gives A, B, C. A reason that is not a string reads as empty and is skipped here,
    // though it stays in the rejected record.
    QJsonArray topReasons;
    QSet<QString> seen;
    for (const QJsonValue& r : rejected) {
        const QString reason = r.toObject().value(QStringLiteral("reason")).toString();
        if (reason.isEmpty() || seen.contains(reason))
            continue;
        seen.insert(reason);
        topReasons.append(reason);
        if (topReasons.size() == 3)
            break;
    }

    QJsonObject result;
    result.insert(QStringLiteral("ruleSetId"), rules.contains(QStringLiteral("id"))
                                                   ? rules.value(QStringLiteral("id"))
                                                   : QJsonValue(QJsonValue::Null));
    result.insert(QStringLiteral("recommendedTool"),
                  ranked.isEmpty() ? QJsonValue(QJsonValue::Null) : ranked.first());
    result.insert(QStringLiteral("candidates"), ranked);
    result.insert(QStringLiteral("rejectedTools"), rejected);
    result.insert(QStringLiteral("engineStatus"), status);
    result.insert(QStringLiteral("libraryCount"), toolLibrary.size());
    result.insert(QStringLiteral("topRejectReasons"), topReasons);
    return result;
}

// Works in three steps whose order counts: drop candidates under minScore, sort the rest, then cut
// to topN. Cutting before the sort would keep the first cutters of the library instead of the best
// ones.
QJsonArray ToolRecommender::rank(const QJsonArray& candidates) const
{
    const QJsonObject ranking = rules.value(QStringLiteral("ranking")).toObject();

    std::vector<QJsonObject> kept;
    kept.reserve(static_cast<std::size_t>(candidates.size()));
    const QJsonValue minScore = ranking.value(QStringLiteral("minScore"));
    for (const QJsonValue& c : candidates) {
        const QJsonObject candidate = c.toObject();
        // The limit is inclusive: with minScore 60 a score of 60 stays and 59.9 goes. The filter
        // reads "score" even when sortBy names another field, and a minScore that is not a number
        // turns it off.
        if (minScore.isDouble() &&
            memberNumber(candidate, QStringLiteral("score")) < minScore.toDouble())
            continue;
        kept.push_back(candidate);
    }

    const QJsonValue sortByValue = ranking.value(QStringLiteral("sortBy"));
    const QString sortBy =
        sortByValue.isString() ? sortByValue.toString() : QStringLiteral("score");
    const QJsonValue orderValue = ranking.value(QStringLiteral("order"));
    // A missing order means descending, and "DESC" matches as well. Any other present value, null
    // included, sorts ascending.
    const bool descending =
        orderValue.isUndefined() ||
        (orderValue.isString() &&
         orderValue.toString().compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0);

    // Sorting pairs of value and index avoids moving whole JSON objects and reads each sort value
    // once. The value comes from the top level of the candidate, and a missing or non-numeric
    // field sorts as 0.
    std::vector<std::pair<double, std::size_t>> keys;
    keys.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        keys.emplace_back(memberNumber(kept[i], sortBy), i);
    // Stable: candidates with equal values stay in library order.
    std::stable_sort(keys.begin(), keys.end(), [descending](const auto& l, const auto& r) {
        // The comparison must stay strict. With >= or <= equal values would each come before the
        // other, which std::stable_sort does not allow.
        return descending ? l.first > r.first : l.first < r.first;
    });

    std::size_t count = keys.size();
    const QJsonValue topN = ranking.value(QStringLiteral("topN"));
    if (topN.isDouble()) {
        const double n = topN.toDouble();
        // Only a whole number from 0 up to below the current count shortens the list. 2.5, -1 or
        // 10 out of 4 candidates leave all of them in place, and the test also keeps the cast to
        // size_t in range.
        if (n >= 0 && std::floor(n) == n && n < static_cast<double>(count))
            count = static_cast<std::size_t>(n);
    }
    QJsonArray out;
    for (std::size_t i = 0; i < count; ++i)
        out.append(kept[keys[i].second]);
    return out;
}
