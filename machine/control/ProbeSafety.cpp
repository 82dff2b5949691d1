#include "machine/control/ProbeSafety.h"

#include "machine/control/SafetyManager.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString refusalText(const char* source)
{
    return QCoreApplication::translate("ProbeSafety", source);
}

bool insideRange(const SafetyManager& safety, const char* axis, double low, double high)
{
    const QString name = QString::fromLatin1(axis);
    return std::isfinite(low) && std::isfinite(high) && low >= safety.getAxisMin(name) &&
           high <= safety.getAxisMax(name);
}

} // namespace

QString probeRunRefusal(const SafetyManager& safety, const CNCStatus& status,
                        const ProbeArea& extent)
{
    if (safety.isEmergencyStopActive())
        return refusalText("The emergency stop is active. The preparation was not started.");
    // The program's coordinates are work coordinates: the machine reaches
    // them at the work origin's offset.
    const double dx = status.workOffset.x;
    const double dy = status.workOffset.y;
    if (!insideRange(safety, "X", extent.xMin + dx, extent.xMax + dx) ||
        !insideRange(safety, "Y", extent.yMin + dy, extent.yMax + dy))
        return refusalText("The program at the current work origin lies outside the machine's "
                           "travel range. The preparation was not started.");
    return QString();
}
