/*
 * Fetches the cutters that fit a material and a set of collets from the library store, keeps each
 * answer, and narrows or orders such lists. Only initialTools reads the store; the other list
 * operations work on what they are handed, so a caller can chain them. The cache is one static
 * object shared by all callers, and its revision is compared with the store's before each lookup.
 */
#include "recommend/strategies/ToolFilter.h"

#include "library/CutterLibraryStore.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct InitialToolsCache
{
    QHash<QString, QList<Tool>> lists;
    std::uint64_t revision = 0;
};

InitialToolsCache& initialToolsCache()
{
    static InitialToolsCache cache;
    return cache;
}

double diameterKey(const Tool& tool)
{
    return tool.getDiameter() > 0 ? tool.getDiameter() : tool.getHandleDiameter();
}

// The tolerance is one part in 10^12 of the smaller magnitude, so it absorbs floating-point noise
// only, and 0 matches nothing but 0.
bool relativelySame(double a, double b)
{
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

} // namespace

QString ToolFilter::initialToolsKey(const QString& materialId, const QList<double>& clampDiameters)
{
    QString key = materialId;
    // Four fixed decimals give equal sizes equal text. The order of the sizes counts: {3.175, 6}
    // and {6, 3.175} fill two entries.
    for (double d : clampDiameters)
        key += QLatin1Char('|') + QString::number(d, 'f', 4);
    return key;
}

QList<Tool> ToolFilter::initialTools(const QString& materialId, const QList<double>& clampDiameters)
{
    if (materialId.isEmpty() || clampDiameters.isEmpty())
        return {};
    const CutterLibraryStore& store = CutterLibraryStore::instance();
    InitialToolsCache& cache = initialToolsCache();
    // This must come before the lookup, or an entry from an older store would count as a hit. One
    // revision covers the whole cache, so every key goes at once.
    if (cache.revision != store.revision()) {
        cache.lists.clear();
        cache.revision = store.revision();
    }
    const QString key = initialToolsKey(materialId, clampDiameters);
    auto it = cache.lists.constFind(key);
    // Tested against the end, not for emptiness, so a combination that yields no cutters is
    // remembered too.
    if (it != cache.lists.constEnd())
        return it.value();
    const QList<Tool> tools =
        store.getToolsByHandleDiametersAndMaterial(clampDiameters, materialId);
    cache.lists.insert(key, tools);
    return tools;
}

void ToolFilter::invalidateInitialToolsCache()
{
    // The revision stays as it is; the next request simply misses and asks the store again.
    initialToolsCache().lists.clear();
}

QList<Tool> ToolFilter::filterByType(const QList<Tool>& tools, ToolType type)
{
    QList<Tool> out;
    for (const Tool& tool : tools)
        if (isToolType(tool.getToolType(), type))
            out.append(tool);
    return out;
}

QList<Tool> ToolFilter::filterThreadTools(const QList<Tool>& tools)
{
    return filterByType(tools, ToolType::Thread);
}

QList<Tool> ToolFilter::filterDrillTools(const QList<Tool>& tools)
{
    return filterByType(tools, ToolType::Drill);
}

QList<Tool> ToolFilter::filterFlatEndTools(const QList<Tool>& tools)
{
    return filterByType(tools, ToolType::FlatEnd);
}

QList<Tool> ToolFilter::filterEngravingTools(const QList<Tool>& tools)
{
    return filterByType(tools, ToolType::Engraving);
}

QList<Tool> ToolFilter::filterChamferTools(const QList<Tool>& tools)
{
    return filterByType(tools, ToolType::VBit);
}

QList<Tool> ToolFilter::dedupeById(const QList<Tool>& tools)
{
    QList<Tool> out;
    QSet<QString> seen;
    for (const Tool& tool : tools) {
        const QString id = tool.getId();
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        out.append(tool);
    }
    return out;
}

QList<Tool> ToolFilter::sortByDiameter(const QList<Tool>& tools, bool ascending)
{
    QList<Tool> out = tools;
    std::stable_sort(out.begin(), out.end(), [ascending](const Tool& a, const Tool& b) {
        // Descending swaps the operator instead of negating the ascending test, because a
        // comparator must return false for equal keys.
        return ascending ? diameterKey(a) < diameterKey(b) : diameterKey(a) > diameterKey(b);
    });
    return out;
}

bool ToolFilter::containsToolId(const QList<Tool>& tools, const QString& id)
{
    return std::any_of(tools.begin(), tools.end(),
                       [&](const Tool& tool) { return tool.getId() == id; });
}

double ToolFilter::roundToOneDecimal(double x)
{
    // The negated test also sends NaN here.
    if (!(x > 0))
        return 0.0;
    return std::round(x * 10.0) / 10.0;
}

QList<Tool> ToolFilter::filterByDiameterMatch(const QList<Tool>& tools, double diameter)
{
    const double target = roundToOneDecimal(diameter);
    // A diameter below 0.05 rounds to 0 (0.04 gives 0.4, then 0) and matches no cutter.
    if (!(target > 0))
        return {};
    QList<Tool> kept;
    // A diameter of 3.175 becomes 31.75, then 32, so the target is 3.2: a 3.2 cutter stays, a 3.1
    // one goes.
    for (const Tool& tool : tools)
        if (tool.getDiameter() > 0 && relativelySame(roundToOneDecimal(tool.getDiameter()), target))
            kept.append(tool);
    return sortByDiameter(kept, true);
}

QList<Tool> ToolFilter::filterByFluteLengthGreaterThan(const QList<Tool>& tools, double length)
{
    if (!(length > 0))
        return tools;
    QList<Tool> out;
    for (const Tool& tool : tools)
        if (tool.getFluteLength() > length)
            out.append(tool);
    return out;
}

double ToolFilter::machiningDepthFromRange(double startDepth, double endDepth)
{
    return std::fabs(endDepth - startDepth);
}
