#pragma once
// Reads the rule engine's result document into parse outcomes, resolving
// every cutter id in the cutter library: only a cutter the library has
// counts as recommended. One handler per request, user-interface thread.

#include "recommend/ToolRecommendationItem.h"
#include "recommend/ToolRecommendationParseOutcome.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class Tool;

class ToolRecommendationHandler : public QObject
{
    Q_OBJECT
public:
    // Finds the cutter of an id; true and `tool` filled on a hit.
    using CutterLookup = std::function<bool(const QString& id, Tool& tool)>;

    explicit ToolRecommendationHandler(QObject* parent = nullptr);

    bool loadFromJson(const QString& path);
    bool loadFromJsonData(const QByteArray& bytes);
    bool parseJson(const QJsonDocument& document);

    // These read only their arguments and the cutter library.
    void parseRoleSummaryItem(const QJsonObject& element, const QJsonObject& roleSummary,
                              ToolRecommendationParseOutcome& outcome) const;
    bool parseRecommendationItem(const QJsonObject& element,
                                 ToolRecommendationParseOutcome& outcome) const;
    bool fillOutcomeFromToolSummary(const QJsonObject& summary,
                                    ToolRecommendationParseOutcome& outcome) const;
    bool fetchToolInfo(const QString& toolId, Tool& tool) const;
    bool getToolById(const QString& toolId, Tool& tool) const;

    QVector<ToolRecommendationItem> getRecommendations() const { return recommendations; }
    QVector<ToolRecommendationParseOutcome> getParseOutcomes() const { return outcomes; }
    int getRecommendationCount() const { return recommendations.size(); }
    ToolRecommendationItem getRecommendationAt(int index) const;

    // The cutter library by default (the process-wide store); tests give
    // their own.
    void setCutterLookup(CutterLookup lookup) { cutterLookup = std::move(lookup); }

signals:
    void recommendationLoaded();

private:
    QVector<ToolRecommendationItem> recommendations;
    QVector<ToolRecommendationParseOutcome> outcomes;
    CutterLookup cutterLookup;
};
