#include "ui/device/MachineTravelSource.h"

#include "library/cam_MachineInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// From machine zero to the farther edge of the table, which starts at the
// anchor corner less the anchor width and runs for the work size.
double tableReach(double anchor, double anchorWidth, double size)
{
    const double near = anchor - anchorWidth;
    return std::max({std::fabs(near), std::fabs(near + size), size});
}

double axisTravel(const MachineConfig& config, const char* sizeKey, double anchor, double size,
                  double modelRange)
{
    if (config.entries.contains(QLatin1String(sizeKey)) || !(modelRange > 0.0))
        return tableReach(anchor, config.anchorWidth, size);
    return modelRange;
}

} // namespace

MachineTravel machineTravelOf(const MachineConfig& config, const cam_MachineInfo* model)
{
    MachineTravel travel;
    travel.x = axisTravel(config, "coordinate.worksize_x", config.anchor1X, config.worksizeX,
                          model ? model->range_x : 0.0);
    travel.y = axisTravel(config, "coordinate.worksize_y", config.anchor1Y, config.worksizeY,
                          model ? model->range_y : 0.0);
    if (model && model->range_z > 0.0)
        travel.z = model->range_z;
    return travel;
}

const cam_MachineInfo* machineModelEntry(const QList<cam_MachineInfo>& machines,
                                         const QString& modelName)
{
    const QString wanted = modelName.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    for (const cam_MachineInfo& machine : machines)
        if (machine.model.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return &machine;
    return nullptr;
}
