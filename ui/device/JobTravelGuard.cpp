#include "ui/device/JobTravelGuard.h"

#include "machine/control/JobTravelCheck.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"

#include <QFile>

#include <algorithm>

namespace {

void machineStanding(double out[4])
{
    const AxisPosition p = CNCStateManager::getInstance().getCurrentStatus().machinePos;
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    out[3] = p.a;
}

QString refusalUnder(SafetyManager& limits, const double origin[4], const JobTravelAsk& job,
                     const char* what)
{
    double standing[4];
    machineStanding(standing);
    const TravelRangeOf range = [&limits](char axis) { return limits.axisTravel(axis); };
    const JobTravel travel =
        readJobTravelFile(QFile::encodeName(job.jobPath).toStdString(), origin, standing);
    if (!travel.reason.empty())
        return QString::fromUtf8(what) +
               QStringLiteral(" refused: the job cannot be checked against the machine's "
                              "travel, ") +
               QString::fromStdString(travel.reason);
    JobTravelRules rules;
    rules.zFromProbe = job.zFromProbe;
    rules.rotary = job.rotary;
    std::copy(standing, standing + 4, rules.standing);
    return QString::fromStdString(jobTravelRefusal(what, travel.box, range, rules));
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
        return refusalUnder(limits, origin, xy, "Work origin");
    }
    TravelBox point;
    point.add(0, originX);
    point.add(1, originY);
    const TravelRangeOf range = [&limits](char axis) { return limits.axisTravel(axis); };
    return QString::fromStdString(jobTravelRefusal("Work origin", point, range));
}
