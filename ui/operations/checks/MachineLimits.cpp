/*
 * Merges the project's machine record with the safety limits file into one set of limits, the
 * smaller value winning where both are known. The work is layered: the outermost function supplies
 * the open project and the default path, the next reads the file, and the innermost merges values
 * it is handed, so it can be called with any record and file result.
 */
#include "ui/operations/checks/MachineLimits.h"

#include "machine/control/SafetyLimitsFile.h"
#include "machine/control/SafetyManager.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"

#include <algorithm>
#include <cmath>

namespace {

// A limit that is not a positive finite number is unknown.
double known(double value)
{
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}

// Zero means unknown, so a plain minimum would let it win: 0 and 3000 give 3000, 5000 and 3000
// give 3000.
double stricter(double a, double b)
{
    a = known(a);
    b = known(b);
    if (a == 0.0)
        return b;
    if (b == 0.0)
        return a;
    return std::min(a, b);
}

} // namespace

MachineLimits stricterMachineLimits(const cam_MachineInfo& machine, bool fourAxis,
                                    const SafetyLimitsRead& file)
{
    MachineLimits limits;
    limits.fourAxis = fourAxis;
    limits.maxFeedRate = known(machine.maxFeedRate);
    limits.maxRpm = known(machine.maxRPM);
    limits.zTravel = known(machine.range_z);
    if (!file.loaded())
        return limits;
    limits.maxFeedRate = stricter(limits.maxFeedRate, file.limits.feedrateLimit);
    limits.maxRpm = stricter(limits.maxRpm, file.limits.spindleRpmLimit);
    // The motion side looks axes up by their upper-case names.
    const auto z = file.limits.axes.constFind(QByteArrayLiteral("Z"));
    // Travel is the axis's span: -80 to 0 gives 80. A reversed range comes out negative and counts
    // as unknown.
    if (z != file.limits.axes.constEnd())
        limits.zTravel = stricter(limits.zTravel, z->max - z->min);
    return limits;
}

MachineLimits readMachineLimits(const ProjectInfo& project, const QString& limitsPath)
{
    return stricterMachineLimits(project.machine, project.b4DType,
                                 readSafetyLimitsFile(limitsPath));
}

MachineLimits currentMachineLimits()
{
    return readMachineLimits(ProjectManager::getInstance().getProjectInfo(),
                             SafetyManager::defaultConfigPath());
}
