/*
 * Decides whether a preparation run or a probing cycle may start, answering with an empty string
 * for yes and a translated reason for no. Both checks look at the emergency stop first, then turn
 * the intended movement into low and high machine coordinates per axis and compare them with the
 * safety manager's limits through insideRange. They only read the manager and the status passed
 * in, so the answer holds for that moment.
 */
#include "machine/control/ProbeSafety.h"

#include "machine/control/SafetyManager.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// Looks the text up under the "ProbeSafety" context; Qt returns the source text when no
// translation is found.
QString refusalText(const char* source)
{
    return QCoreApplication::translate("ProbeSafety", source);
}

// The bounds are inclusive, so a movement ending exactly on a limit passes. An axis without an
// entry in the manager is held to -10000 to 10000.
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
    // A program spanning X 0 to 200 at a work offset of 150 occupies machine X 150 to 350, which
    // an X maximum of 300 refuses.
    if (!insideRange(safety, "X", extent.xMin + dx, extent.xMax + dx) ||
        !insideRange(safety, "Y", extent.yMin + dy, extent.yMax + dy))
        return refusalText("The program at the current work origin lies outside the machine's "
                           "travel range. The preparation was not started.");
    return QString();
}

QString probeCycleRefusal(const SafetyManager& safety, const CNCStatus& status,
                          const ProbeCycleReach& reach)
{
    if (safety.isEmergencyStopActive())
        return refusalText("The emergency stop is active. The probing cycle was not started.");
    const AxisPosition& at = status.machinePos;
    // Tested ahead of the spans so that a NaN gets its own message; insideRange would refuse it
    // too, but as a travel problem.
    for (double value :
         {reach.startOffsetX, reach.startOffsetY, reach.depth, reach.diameter, at.x, at.y, at.z})
        if (!std::isfinite(value))
            return refusalText("A probing value or the machine position is not a number. The "
                               "probing cycle was not started.");
    const double dx = std::fabs(reach.startOffsetX);
    const double dy = std::fabs(reach.startOffsetY);
    const double dz = std::fabs(reach.depth);
    struct Span
    {
        const char* axis;
        double low;
        double high;
    };
    // X and Y reach to both sides, Z only downwards. From X 100 with a start offset of 15 the span
    // is 85 to 115; from Z -10 with a depth of 20 it is -30 to -10.
    for (const Span& span : {Span{"X", at.x - dx, at.x + dx}, Span{"Y", at.y - dy, at.y + dy},
                             Span{"Z", at.z - dz, at.z}})
        if (!insideRange(safety, span.axis, span.low, span.high))
            return refusalText("The probe would reach outside the machine's %1 travel range. "
                               "The probing cycle was not started.")
                .arg(QLatin1String(span.axis));
    return QString();
}
