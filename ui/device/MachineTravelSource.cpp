/*
 * Works out the window in which each axis may move, measured from machine zero. X and Y share
 * axisWindow(), which weighs the configuration against the model's range; Z takes the first record
 * with a positive range. The two lookups find such records in a list the caller owns.
 */
#include "ui/device/MachineTravelSource.h"

#include "library/cam_MachineInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// From machine zero over the table, which starts at the anchor corner less
// the anchor width and runs for `size`. The model's range, where it tells
// the size, is the travel from machine zero towards the table.
TravelWindow axisWindow(const MachineConfig& config, const char* sizeKey, double anchor,
                        double size, double modelRange)
{
    const double near = anchor - config.anchorWidth;
    TravelWindow window;
    if (!config.entries.contains(QLatin1String(sizeKey)) && modelRange > 0.0) {
        // The middle of the table picks the side, so a slight overlap across zero does not flip
        // it. With anchor -360, anchor width 15 and size 300, near is -375 and the middle -225: a
        // model range of 370 gives -370 to 0.
        const bool tableBelowZero = near + size / 2 < 0.0;
        window.min = tableBelowZero ? -modelRange : 0.0;
        window.max = tableBelowZero ? 0.0 : modelRange;
        return window;
    }
    // Zero belongs to the window even when the table lies away from it: the same numbers give -375
    // to 0, not -375 to -75.
    window.min = std::min({0.0, near, near + size});
    window.max = std::max({0.0, near, near + size});
    return window;
}

} // namespace

MachineTravel machineTravelOf(const MachineConfig& config, const cam_MachineInfo* model,
                              const cam_MachineInfo* projectRecord,
                              const cam_MachineInfo* codeEntry)
{
    MachineTravel travel;
    travel.x = axisWindow(config, "coordinate.worksize_x", config.anchor1X, config.worksizeX,
                          model ? model->range_x : 0.0);
    travel.y = axisWindow(config, "coordinate.worksize_y", config.anchor1Y, config.worksizeY,
                          model ? model->range_y : 0.0);
    travel.z.max = 0.0;
    // A range of zero or less counts as not told and passes on to the next record.
    if (model && model->range_z > 0.0)
        travel.z.min = -model->range_z;
    else if (codeEntry && codeEntry->range_z > 0.0)
        travel.z.min = -codeEntry->range_z;
    else if (projectRecord && projectRecord->range_z > 0.0)
        travel.z.min = -projectRecord->range_z;
    else
        travel.z.unknown = "no record of this machine tells how far Z goes down (neither its "
                           "model's entry nor the project's machine gives a Z range)";
    return travel;
}

const cam_MachineInfo* machineModelEntry(const QList<cam_MachineInfo>& machines,
                                         const QString& modelName)
{
    const QString wanted = modelName.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    // The first match wins, and the result points into `machines`, so it is valid only while that
    // list lives unchanged.
    for (const cam_MachineInfo& machine : machines)
        if (machine.model.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return &machine;
    return nullptr;
}

const cam_MachineInfo* machineCodeEntry(const QList<cam_MachineInfo>& machines, const QString& code)
{
    if (code.isEmpty())
        return nullptr;
    for (const cam_MachineInfo& machine : machines)
        if (machine.g_ID == code)
            return &machine;
    return nullptr;
}
