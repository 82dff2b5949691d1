#include "ui/device/JobTravelGuard.h"

#include "machine/control/JobTravelCheck.h"
#include "machine/control/MachineTravelRange.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/CommandNumberText.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

void machineStanding(double out[4])
{
    const AxisPosition p = CNCStateManager::getInstance().getCurrentStatus().machinePos;
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    out[3] = p.a;
}

QString millimetres(double value)
{
    return QString::fromStdString(command_number::fixedDecimals(value, 3)) + QStringLiteral(" mm");
}

// A run that probes the work's top sets Z 0 where the probe touches it,
// which is at or below where the tool stands as the run starts (the probe
// only goes down): `highest` is the job read with its Z 0 there, the
// highest it could be, and its top is held to the top of the Z travel.
// Moves in the machine's own frame (G28, G53) reach the same point under
// any Z 0. The job's lowest is the stock's business: it cuts within the
// stock that stands on the table.
QString probedTopRefusal(const char* what, const TravelBox& highest, const double standing[4],
                         const AxisLimits& z)
{
    if (!highest.moves(2))
        return QString();
    const double reach = highest.max[2];
    const double over = reach - z.max;
    if (!(over > 1e-6))
        return QString();
    return QString::fromUtf8(what) +
           QStringLiteral(" refused: Z could leave its travel range %1 by %2, reaching %3: the Z "
                          "probe sets the job's Z 0 where it touches the stock, at or below the "
                          "tool's height now (machine Z %4), and the job rises %5 above it. "
                          "Lower the tool toward the stock before Run, or lower the job's "
                          "clearance height.")
               .arg(QString::fromStdString(travelRangeText(z)), millimetres(over),
                    millimetres(reach), millimetres(standing[2]), millimetres(reach - standing[2]));
}

QString readingRefusal(const char* what, const JobTravel& travel)
{
    return QString::fromUtf8(what) +
           QStringLiteral(" refused: the job cannot be checked against the machine's travel, ") +
           QString::fromStdString(travel.reason);
}

QString refusalUnder(SafetyManager& limits, const double origin[4], const JobTravelAsk& job,
                     const char* what)
{
    double standing[4];
    machineStanding(standing);
    const TravelRangeOf range = [&limits](char axis) { return limits.axisTravel(axis); };
    const std::string path = QFile::encodeName(job.jobPath).toStdString();
    const JobTravel travel = readJobTravelFile(path, origin, standing);
    if (!travel.reason.empty())
        return readingRefusal(what, travel);
    JobTravelRules rules;
    rules.zFromProbe = job.zFromProbe;
    rules.rotary = job.rotary;
    std::copy(standing, standing + 4, rules.standing);
    const QString refusal =
        QString::fromStdString(jobTravelRefusal(what, travel.box, range, rules));
    if (!refusal.isEmpty() || !job.zFromProbe || job.rotary || !job.probeFromHere ||
        !std::isfinite(standing[2]))
        return refusal;
    const AxisTravel z = range('Z');
    if (!z.known())
        return QString();
    const double probed[4] = {origin[0], origin[1], standing[2], origin[3]};
    const JobTravel highest = readJobTravelFile(path, probed, standing);
    if (!highest.reason.empty())
        return readingRefusal(what, highest);
    return probedTopRefusal(what, highest.box, standing, z.range);
}

} // namespace

QString jobRunTravelRefusal(SafetyManager& limits, const JobTravelAsk& job)
{
    if (job.jobPath.isEmpty())
        return QString();
    const AxisPosition offset = CNCStateManager::getInstance().getWorkOffset();
    const double origin[4] = {offset.x, offset.y, offset.z, offset.a};
    return refusalUnder(limits, origin, job, "Job");
}

QString workOriginTravelRefusal(SafetyManager& limits, double originX, double originY,
                                const JobTravelAsk& job)
{
    const AxisPosition offset = CNCStateManager::getInstance().getWorkOffset();
    const double origin[4] = {originX, originY, offset.z, offset.a};
    if (!job.jobPath.isEmpty()) {
        // This origin is X and Y's: Z's is set after it (a probe, or by
        // hand), so Z is held only to how far the job spans.
        JobTravelAsk xy = job;
        xy.zFromProbe = true;
        xy.probeFromHere = false;
        return refusalUnder(limits, origin, xy, "Work origin");
    }
    TravelBox point;
    point.add(0, originX);
    point.add(1, originY);
    const TravelRangeOf range = [&limits](char axis) { return limits.axisTravel(axis); };
    return QString::fromStdString(jobTravelRefusal("Work origin", point, range));
}
