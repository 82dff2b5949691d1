/*
 * Turns the safe and start heights of an operation into a pair that is finite, above zero and
 * ordered, falling back to fixed heights where a value is unusable. Loading a default file,
 * looking up one operation type and taking the lowest heights of a job all come down to the same
 * rule in heightsFrom. forJob calls forType, which builds a temporary operation, loads its
 * defaults and reads the corrected heights back.
 */
#include "pcb/services/toolpath/PCBClearanceHeights.h"

#include "model/DefaultParamFiles.h"
#include "model/PathFactory.h"
#include "model/Paths.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace PCBClearance {

namespace {

bool aboveBoard(double z)
{
    return std::isfinite(z) && z > 0.0;
}

} // namespace

PCBClearanceHeights heightsFrom(const PCBClearanceHeights& given)
{
    PCBClearanceHeights heights;
    heights.clearanceMm = aboveBoard(given.clearanceMm) ? given.clearanceMm : kFallbackClearanceMm;
    heights.retractMm = aboveBoard(given.retractMm) ? given.retractMm : kFallbackRetractMm;
    // The cap comes after the fallbacks because a fallback can break the order: 0.5 and 0 given
    // become 0.5 and 1.0, then 0.5 and 0.5.
    heights.retractMm = std::min(heights.retractMm, heights.clearanceMm);
    return heights;
}

void apply(Paths& path)
{
    SafePosition position = path.getSafePosition();
    const PCBClearanceHeights heights = heightsFrom({position.getSafeZ(), position.getStartZ()});
    position.setSafeZ(heights.clearanceMm);
    position.setStartZ(heights.retractMm);
    path.setSafePosition(position);
}

void loadDefaultsAndApply(Paths& path, const QString& defaultsFile)
{
    if (path.loadJsonFile(defaultsFile)) {
        apply(path);
        return;
    }
    SafePosition position = path.getSafePosition();
    // The empty pair is 0 and 0, which fails aboveBoard twice and so yields both fallbacks.
    const PCBClearanceHeights heights = heightsFrom({});
    position.setSafeZ(heights.clearanceMm);
    position.setStartZ(heights.retractMm);
    path.setSafePosition(position);
}

PCBClearanceHeights forType(PathType type)
{
    const std::unique_ptr<Paths> path =
        createPathForJson(QJsonObject{{QStringLiteral("type"), static_cast<int>(type)}});
    if (!path)
        return heightsFrom({});
    path->setType(type);
    loadDefaultsAndApply(*path, DefaultParamFiles::fileNameForType(static_cast<int32_t>(type)));
    return {path->getSafePosition().getSafeZ(), path->getSafePosition().getStartZ()};
}

PCBClearanceHeights forJob()
{
    PCBClearanceHeights lowest = forType(PathType::Pocket2D);
    for (PathType type : {PathType::Contour2D, PathType::Drill2D}) {
        const PCBClearanceHeights heights = forType(type);
        // The two minima may come from different operations, yet retract stays at or below
        // clearance because that holds within each pair.
        lowest.clearanceMm = std::min(lowest.clearanceMm, heights.clearanceMm);
        lowest.retractMm = std::min(lowest.retractMm, heights.retractMm);
    }
    return lowest;
}

} // namespace PCBClearance
