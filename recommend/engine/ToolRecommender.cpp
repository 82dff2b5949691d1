// The engine object: loading a ciphered rule set and answering a whole job
// with the result document, toolpath by toolpath and role by role.
#include "recommend/engine/ToolRecommender.h"

#include "model/Tool.h"
#include "recommend/engine/RulesCrypto.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>

// The sealed rule sets are compiled into this static library, whose object
// holding them a program need not otherwise link: register them before the
// first resource path is opened.
static void registerRuleSetResources()
{
    // The static local runs the lambda once, on the first call, and later calls cost only a check.
    // Q_INIT_RESOURCE declares a function in the enclosing namespace, so this helper has to stay
    // at global scope or the link fails.
    static const bool registered = [] {
        Q_INIT_RESOURCE(recommend_rules);
        return true;
    }();
    (void)registered;
}

ToolRecommender::ToolRecommender(const QString& rulesPath)
{
    // The returned bool is dropped because a constructor cannot pass it on; after a failure
    // `rules` is still empty, which `isRulesLoaded` reports as false.
    loadRules(rulesPath);
}

bool ToolRecommender::loadRules(const QString& path)
{
    registerRuleSetResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Failed to open rules file:" << path;
        return false;
    }
    QString error;
    const QByteArray json = RulesCrypto::decrypt(file.readAll(), &error);
    // Empty plaintext counts as a failure, so a blob that opens to no bytes is refused just like
    // one that does not open.
    if (json.isEmpty()) {
        qWarning() << "Failed to decrypt rules file:" << path << error;
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Malformed text yields a null document, so this one test turns away both syntax errors and
    // valid JSON whose top level is an array.
    if (!document.isObject()) {
        qWarning() << "Failed to parse decrypted rules JSON:" << path;
        return false;
    }
    // Assigned only after every check has passed, which is what keeps the earlier rule set intact
    // on the failure paths above.
    rules = document.object();
    return true;
}

bool ToolRecommender::isRulesLoaded() const
{
    // Stricter than `loadRules`: a JSON object without an "id" member loads and returns true
    // there, yet is reported here as not loaded.
    return !rules.isEmpty() && rules.contains(QStringLiteral("id"));
}

QByteArray ToolRecommender::process(const QJsonObject& job, const QList<Tool>& tools)
{
    // Must come before the loop, since `recommendForInput` judges the cutters held in
    // `toolLibrary`. A job with no "toolpaths" array still yields a valid document, an empty
    // array.
    toolLibrary = buildToolLibrary(tools);
    QJsonArray document;
    for (const QJsonValue& toolpath : job.value(QStringLiteral("toolpaths")).toArray())
        document.append(summarizeToolpath(job, toolpath.toObject()));
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// Gives one of two shapes. Without a "toolRoles" array the summary carries "recommendedTool" and
// "candidates" itself; with one, each role is judged on its own and the results sit under
// "recommendedTools" and "roleResults".
QJsonObject ToolRecommender::summarizeToolpath(const QJsonObject& job,
                                               const QJsonObject& toolpath) const
{
    const QString depthKey = QStringLiteral("effectiveCutDepth");
    // Gives an undefined value when the input has no such depth. Inserting undefined into a
    // QJsonObject removes the key, so a depth the toolpath brought along does not survive in that
    // case.
    auto depthOf = [](const QJsonObject& input) {
        return input.value(QStringLiteral("strategy"))
            .toObject()
            .value(QStringLiteral("effectiveCutDepth"));
    };

    const QJsonValue roles = toolpath.value(QStringLiteral("toolRoles"));
    // An empty array still takes the role branch below and gives empty result lists; only a
    // missing or non-array value is judged as a single toolpath.
    if (!roles.isArray()) {
        const QJsonObject input = buildToolpathInput(job, toolpath);
        QJsonObject tp = toolpath;
        tp.insert(depthKey, depthOf(input));
        QJsonObject summary = summarizeRecommendation(tp, recommendForInput(input));
        summary.insert(QStringLiteral("job"), summarizeJob(job));
        summary.insert(QStringLiteral("toolpath"), tp);
        return summary;
    }

    QJsonObject base = toolpath;
    base.remove(QStringLiteral("toolRoles"));
    QJsonArray recommended;
    QJsonArray roleResults;
    for (const QJsonValue& r : roles.toArray()) {
        const QJsonObject role = r.toObject();
        QJsonObject merged = base;
        // Role members override the toolpath's. With operation "A" on the toolpath and "B" on the
        // role, `merged` ends with operation "B" and parentOperation "A".
        for (auto it = role.begin(); it != role.end(); ++it)
            merged.insert(it.key(), it.value());
        // Read from `toolpath`, because the role may already have replaced "operation" in
        // `merged`; set after the loop, so it also wins over a parentOperation given by the role.
        if (toolpath.contains(QStringLiteral("operation")))
            merged.insert(QStringLiteral("parentOperation"),
                          toolpath.value(QStringLiteral("operation")));
        const QJsonObject input = buildToolpathInput(job, merged);
        // The depth is worked out per role, as a role may override the members it comes from, and
        // is stored before the summary, which copies it from `merged`.
        merged.insert(depthKey, depthOf(input));
        const QJsonObject summary = summarizeRecommendation(merged, recommendForInput(input));
        // A role without a cutter appends null rather than nothing, so entry i here always belongs
        // to entry i of `roleResults`.
        recommended.append(summary.value(QStringLiteral("recommendedTool")));
        roleResults.append(summary);
    }
    QJsonObject tp = base;
    // The toolpath's own depth, free of any role's overrides; the input is built for this value
    // alone and the engine is not run on it.
    tp.insert(depthKey, depthOf(buildToolpathInput(job, base)));

    QJsonObject summary;
    summary.insert(QStringLiteral("job"), summarizeJob(job));
    summary.insert(QStringLiteral("toolpath"), tp);
    summary.insert(QStringLiteral("recommendedTools"), recommended);
    summary.insert(QStringLiteral("roleResults"), roleResults);
    return summary;
}

QJsonObject ToolRecommender::summarizeRecommendation(const QJsonObject& toolpath,
                                                     const QJsonObject& result) const
{
    // Each pair is the output key, then the key in the tool record.
    static const char* const kFromTool[][2] = {
        {"rawToolName", "rawName"},
        {"cutterCategoryId", "cutterCategoryId"},
        {"categoryName", "categoryName"},
        {"categoryDisplayName", "categoryDisplayName"},
        {"materialDuty", "materialDuty"},
        {"materialDutyName", "materialDutyName"},
        {"cutterDiameter", "cutterDiameter"},
        {"cutterDiameterValue", "cutterDiameterValue"},
        {"cuttingDiameter", "cuttingDiameter"},
        {"tipDiameter", "tipDiameter"},
        {"fluteLength", "fluteLength"},
    };
    // A plain `value` of a missing key is undefined, and inserting that would drop the key; null
    // keeps the same set of keys in every candidate.
    auto orNull = [](const QJsonObject& o, const QString& key) {
        return o.contains(key) ? o.value(key) : QJsonValue(QJsonValue::Null);
    };

    QJsonArray trimmed;
    for (const QJsonValue& c : result.value(QStringLiteral("candidates")).toArray()) {
        const QJsonObject candidate = c.toObject();
        const QJsonObject tool = candidate.value(QStringLiteral("tool")).toObject();
        QJsonObject t;
        t.insert(QStringLiteral("toolId"), orNull(candidate, QStringLiteral("toolId")));
        t.insert(QStringLiteral("toolName"), orNull(candidate, QStringLiteral("toolName")));
        for (const auto& pair : kFromTool)
            t.insert(QLatin1String(pair[0]), orNull(tool, QLatin1String(pair[1])));
        t.insert(QStringLiteral("score"), orNull(candidate, QStringLiteral("score")));
        t.insert(QStringLiteral("matchedRules"), orNull(candidate, QStringLiteral("matchedRules")));
        t.insert(QStringLiteral("reasons"), orNull(candidate, QStringLiteral("reasons")));
        trimmed.append(t);
    }

    QJsonObject summary;
    // Candidates keep the order of `result`, so the recommended cutter is simply the first one,
    // and null when there is none.
    summary.insert(QStringLiteral("recommendedTool"),
                   trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : trimmed.first());
    summary.insert(QStringLiteral("candidates"), trimmed);
    summary.insert(QStringLiteral("rejectedCount"),
                   result.value(QStringLiteral("rejectedTools")).toArray().size());
    const QJsonValue status = result.value(QStringLiteral("engineStatus"));
    // The fallback depends on the status alone: a result lacking a status string reads
    // "no_candidate" even if it holds candidates.
    summary.insert(QStringLiteral("engineStatus"),
                   status.isString() ? status.toString() : QStringLiteral("no_candidate"));
    summary.insert(QStringLiteral("libraryCount"),
                   result.value(QStringLiteral("libraryCount")).toInt(0));
    summary.insert(QStringLiteral("topRejectReasons"),
                   result.value(QStringLiteral("topRejectReasons")).toArray());
    // Unlike the candidate fields, these are left out when the toolpath lacks them, so a reader
    // must test for the key.
    for (const char* key : {"role", "operation", "effectiveCutDepth"})
        if (toolpath.contains(QLatin1String(key)))
            summary.insert(QLatin1String(key), toolpath.value(QLatin1String(key)));
    return summary;
}

QJsonObject ToolRecommender::summarizeJob(const QJsonObject& job) const
{
    const QJsonObject material = job.value(QStringLiteral("material")).toObject();
    const QString category = normalizeMaterialCategory(material);
    QJsonObject m;
    if (material.contains(QStringLiteral("name")))
        m.insert(QStringLiteral("name"), material.value(QStringLiteral("name")));
    m.insert(QStringLiteral("category"),
             category.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(category));
    // The default label covers an empty category and any value other than the two below; such an
    // unlisted value is still passed on unchanged under "category".
    QString categoryName = QStringLiteral("未知材质");
    if (category == QLatin1String("metal"))
        categoryName = QStringLiteral("金属");
    else if (category == QLatin1String("non_metal"))
        categoryName = QStringLiteral("非金属");
    m.insert(QStringLiteral("categoryName"), categoryName);

    QJsonObject summary;
    summary.insert(QStringLiteral("material"), m);
    summary.insert(QStringLiteral("blank"),
                   summarizeDimensions(job.value(QStringLiteral("blank")).toObject()));
    summary.insert(QStringLiteral("model"),
                   summarizeDimensions(job.value(QStringLiteral("model")).toObject()));
    return summary;
}

QJsonObject ToolRecommender::summarizeDimensions(const QJsonObject& box) const
{
    QJsonObject out;
    QStringList numbers;
    // A missing side is left out of the members but counts as 0 in the spec: length 100 and width
    // 50 alone give two members, and a spec built from 100, 50 and 0. A side that is not a number
    // is copied as it stands and also counts as 0.
    for (const char* key : {"length", "width", "height"}) {
        const QString k = QLatin1String(key);
        if (box.contains(k))
            out.insert(k, box.value(k));
        numbers << formatNumber(box.value(k).toDouble(0.0));
    }
    out.insert(QStringLiteral("spec"),
               QStringLiteral("%1x%2x%3mm").arg(numbers[0], numbers[1], numbers[2]));
    return out;
}
