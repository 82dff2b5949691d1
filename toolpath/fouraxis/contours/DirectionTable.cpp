/*
 * Builds the direction tables on demand and caches them per thread and stage, so threads need no
 * lock and the two stages don't displace each other's table. The returned reference points into
 * that cache: a later call on the same thread and stage with another length overwrites the values
 * behind it.
 */
#include "toolpath/fouraxis/contours/DirectionTable.h"

#include <cmath>

namespace FourAxisContours {

namespace {

struct StoredDirectionTable
{
    DirectionTable table;
    float reachLength = 0.0f;
    // Without this flag a first request for length 0 would match the start value and return an
    // unfilled table.
    bool built = false;
};

thread_local StoredDirectionTable middleDirections;
thread_local StoredDirectionTable finishDirections;
thread_local std::uint64_t directionTableBuilds = 0;

const DirectionTable& directionTableFor(StoredDirectionTable& stored, float reachLength)
{
    // A NaN length never matches, so it rebuilds each time as asked.
    if (stored.built && stored.reachLength == reachLength)
        return stored.table;
    const float step = 0.08726647f;
    for (int i = 0; i < kToolDirectionCount; ++i) {
        ToolDirection& d = stored.table[std::size_t(i)];
        // Multiplying instead of adding up the step keeps rounding from accumulating; index 18
        // gives about 1.5708, a quarter turn.
        d.angle = float(i) * step;
        d.direction = glm::vec3(std::cos(d.angle), std::sin(d.angle), 0.0f);
        d.reach = glm::vec3(reachLength * d.direction.x, reachLength * d.direction.y, 0.0f);
    }
    stored.reachLength = reachLength;
    stored.built = true;
    ++directionTableBuilds;
    return stored.table;
}

} // namespace

const DirectionTable& MiddleDirectionTable(float reachLength)
{
    return directionTableFor(middleDirections, reachLength);
}

const DirectionTable& FinishDirectionTable(float reachLength)
{
    return directionTableFor(finishDirections, reachLength);
}

std::uint64_t DirectionTableBuilds()
{
    return directionTableBuilds;
}

} // namespace FourAxisContours
