#pragma once
// The finishing cutters of relief machining by fixed rules on the cutter
// library, without the rule engine: engraving cutters of a wanted tip, with
// ball nose and engraving cutters offered as alternatives. Metal stock gets
// two recommendations (first and second finishing pass), any other stock
// one. Made on the stack per request; it reads the process-wide cutter
// store, so it sees the library the cutter window edits without a reload.

#include "recommend/RecommendedToolResult.h"

#include "model/Tool.h"

#include <QList>
#include <QObject>
#include <QString>

class ReliefFinishingToolStrategy : public QObject
{
    Q_OBJECT

public:
    explicit ReliefFinishingToolStrategy(QObject* parent = nullptr);

    // Library cutters whose shank is one of the diameters and that have
    // cutting data for the material, in library order.
    QList<Tool> getInitialToolList(const QList<double>& handleDiameters,
                                   const QString& materialId) const;
    // The first engraving cutter whose tip lies within 0.01 mm of `tip`; a
    // default Tool (no name) when none does. `flag` is not read.
    Tool findToolByTipDiameter(const QList<Tool>& tools, double tip, bool flag = false) const;
    // Ball nose cutters, at most `maxDiameter` wide when that is positive.
    QList<Tool> filterBallEndTools(const QList<Tool>& tools, double maxDiameter) const;
    // Engraving cutters, with a tip below `tipLimit` when that is positive.
    QList<Tool> filterFlatEndTools(const QList<Tool>& tools, double tipLimit) const;

    RecommendedToolResult getNonMetalRecommendation(const QList<double>& handleDiameters) const;
    RecommendedToolResult getMetalFirstRecommendation(const QList<double>& handleDiameters) const;
    RecommendedToolResult getMetalSecondRecommendation(const QList<double>& handleDiameters) const;
    // By the project's stock: [first, second] on metal, else [non-metal].
    // `material` is not read; the project's material id decides.
    QList<RecommendedToolResult> getRecommendations(const QList<double>& handleDiameters,
                                                    const QString& material) const;
};
