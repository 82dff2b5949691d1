#pragma once
// The project's initial tool list (library cutters that fit the collets and
// have cutting data for the stock material), cached per material and
// collet sizes, and the list operations the deterministic recommendations
// build on. Lists are taken by constant reference and returned as new
// lists. User-interface thread only: the cache takes no lock.
//
// The cache remembers the cutter store's revision it was filled at and
// empties itself when the store has changed since, so a cutter deleted or
// added in the library is never answered from a stale list.

#include "model/Tool.h"
#include "model/ToolType.h"

#include <QList>
#include <QString>

class ToolFilter
{
public:
    static QList<Tool> initialTools(const QString& materialId, const QList<double>& clampDiameters);
    // The scheme page's reset before it re-recommends all its cards.
    static void invalidateInitialToolsCache();
    // "materialId|3.1750|6.0000": the cache key.
    static QString initialToolsKey(const QString& materialId, const QList<double>& clampDiameters);

    static QList<Tool> filterByType(const QList<Tool>& tools, ToolType type);
    static QList<Tool> filterThreadTools(const QList<Tool>& tools);
    static QList<Tool> filterDrillTools(const QList<Tool>& tools);
    static QList<Tool> filterFlatEndTools(const QList<Tool>& tools);
    static QList<Tool> filterEngravingTools(const QList<Tool>& tools);
    static QList<Tool> filterChamferTools(const QList<Tool>& tools);

    // The first cutter of every non-empty id, in input order.
    static QList<Tool> dedupeById(const QList<Tool>& tools);
    // By the diameter, or the shank where the diameter is not positive;
    // stable, so equal keys keep input order.
    static QList<Tool> sortByDiameter(const QList<Tool>& tools, bool ascending);
    static bool containsToolId(const QList<Tool>& tools, const QString& id);
    static double roundToOneDecimal(double x);
    // Cutters whose diameter rounds to the same tenth as `diameter`,
    // smallest first.
    static QList<Tool> filterByDiameterMatch(const QList<Tool>& tools, double diameter);
    // Flutes strictly longer than `length`; a length <= 0 keeps all.
    static QList<Tool> filterByFluteLengthGreaterThan(const QList<Tool>& tools, double length);
    static double machiningDepthFromRange(double startDepth, double endDepth);
};
