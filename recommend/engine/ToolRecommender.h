#pragma once
// The local rule engine that judges cutters for one machining task. A rule
// set (JSON, read from a ciphered rules blob) rejects cutters with its
// pre-filter rules, scores the rest with its score rules and ranks them; the
// engine itself knows nothing of cutters or jobs beyond the JSON records
// built from them here.
//
// Evaluation is pure: every operation below leaves the object unchanged,
// except `loadRules` (replaces `rules` on success only) and `process`
// (replaces the tool library). User-interface thread only; no locks.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class Tool;

class ToolRecommender
{
public:
    using Context = QMap<QString, QVariant>;

    ToolRecommender() = default;
    // Loads the rule set at `rulesPath` (a file or a resource path);
    // `isRulesLoaded` tells the outcome.
    explicit ToolRecommender(const QString& rulesPath);

    // Reads, deciphers and parses a rules blob; on any failure logs a
    // warning, keeps the earlier rule set and returns false.
    bool loadRules(const QString& path);
    bool isRulesLoaded() const;

    // The result document (indented JSON array text) for every toolpath,
    // or tool role of a toolpath, of the job; replaces the tool library.
    QByteArray process(const QJsonObject& job, const QList<Tool>& tools);

    QJsonObject summarizeToolpath(const QJsonObject& job, const QJsonObject& toolpath) const;
    QJsonObject summarizeRecommendation(const QJsonObject& toolpath,
                                        const QJsonObject& result) const;
    QJsonObject summarizeJob(const QJsonObject& job) const;
    QJsonObject summarizeDimensions(const QJsonObject& box) const;

    // The engine over the current tool library for one input record.
    QJsonObject recommendForInput(const QJsonObject& input) const;
    // The first rule whose conditions fail, or an empty object.
    QJsonObject firstFailedFilter(const QJsonArray& filters, const Context& context) const;
    bool evaluate(const QJsonValue& condition, const Context& context) const;
    bool evaluateLogical(const QString& op, const QJsonValue& value, const Context& context) const;
    bool evaluateField(const QString& path, const QJsonValue& test, const Context& context) const;
    // An invalid QVariant means missing; a present null member is a
    // QVariant holding nullptr.
    QVariant resolvePath(const Context& context, const QString& path) const;
    QVariant resolveValue(const Context& context, const QVariant& value) const;
    bool applyOperator(const QVariant& actual, const QString& op, const QJsonValue& operand,
                       const Context& context) const;
    bool compareValues(const QVariant& a, const QVariant& b, const QString& op) const;
    // Minimum score, a stable sort (equal values keep library order), cut.
    QJsonArray rank(const QJsonArray& candidates) const;

    // Engine input records built from cutters and the job.
    QJsonArray buildToolLibrary(const QList<Tool>& tools) const;
    QString formatToolDisplayName(const QJsonObject& record) const;
    static QString formatNumber(double x);
    static QString formatMm(double x);
    QString normalizeMaterialCategory(const QJsonObject& material) const;
    QJsonObject enrichDimensions(const QJsonObject& box) const;
    QJsonObject enrichModelDimensions(const QJsonObject& model) const;
    QJsonObject buildToolpathInput(const QJsonObject& job, const QJsonObject& toolpath) const;

    // Test and tool entry points.
    void setRules(const QJsonObject& ruleSet) { rules = ruleSet; }
    const QJsonObject& ruleSet() const { return rules; }
    void setToolLibrary(const QJsonArray& library) { toolLibrary = library; }
    const QJsonArray& tools() const { return toolLibrary; }

private:
    QJsonObject rules;
    QJsonArray toolLibrary;
};
