/*
 * Arranges the given mills as one "Threads" group and drops ToolFilter's cached initial tools
 * around the change, so lookups don't answer from an earlier library.
 */
#include "tests/toolpath/special/ThreadMillLibrary.h"

#include "recommend/strategies/ToolFilter.h"
#include "tests/recommend/strategies/StrategyLibrary.h"

struct ThreadMillLibrary::Arranged
{
    strategytest::ArrangedLibrary library;
};

ThreadMillLibrary::ThreadMillLibrary(const QList<Tool>& mills)
    : arranged(std::make_unique<Arranged>())
{
    ToolFilter::invalidateInitialToolsCache();
    arranged->library.official({strategytest::group("t", "Threads", "", mills)});
    ToolFilter::invalidateInitialToolsCache();
}

// Defined here because unique_ptr's deleter needs Arranged to be a complete type.
ThreadMillLibrary::~ThreadMillLibrary()
{
    ToolFilter::invalidateInitialToolsCache();
}

Tool ThreadMillLibrary::mill(const QString& id, double diameter, double nominal, double pitch,
                             double pilot, double reach)
{
    Tool t = strategytest::cutter(id, 6, diameter, 6, {strategytest::cuttingData("p", "alu", 800)},
                                  2 * pitch);
    // The reach prints without padding, 13.4 as "13.4"; ThreadReachOneRuleText compares this name
    // inside the card's whole message.
    t.setToolName(QStringLiteral("Thread %1 reach %2").arg(id).arg(reach));
    t.setStickoutLength(reach);
    t.setThreadSpecification(nominal);
    t.setPitch(pitch);
    t.setDrillDiameter(pilot);
    return t;
}
