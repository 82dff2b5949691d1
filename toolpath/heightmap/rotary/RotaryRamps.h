#pragma once
// The ramp entries of the rotary passes as points with their angle codes,
// shared by the engine's ramp members and the entry ramp in front of a
// finished path.

#include "toolpath/heightmap/engine/Fbvh.h"

#include <vector>

namespace fbvh {

struct RampPoints
{
    std::vector<glm::vec4> points; // work frame, w 0
    std::vector<int> codes;        // angle flags, thousandths of a degree
};

// Along the axis towards an entry: from the entry's high-X side when
// `forward`, else from the entry towards lower X.
RampPoints axialEntryRamp(const FBVH& e, const HeightMap<glm::vec3>& map, const glm::vec4& entry,
                          int entryFlag, bool forward);
// Round the circumference ahead of an entry (towards growing angles),
// codes saturating at one turn past the entry's.
RampPoints circumferentialEntryRamp(const FBVH& e, const HeightMap<glm::vec3>& map,
                                    const glm::vec4& entry, int entryFlag);
// The second variant: along the axis from the entry's high-X side, its
// start heights from the surface under each start point.
RampPoints axialEntryRamp2(const FBVH& e, const HeightMap<glm::vec3>& map, const glm::vec4& entry,
                           int entryFlag);
// The second variant round the circumference, laid out from `from` at the
// height of `entry`.
RampPoints circumferentialEntryRamp2(const FBVH& e, const HeightMap<glm::vec3>& map,
                                     const glm::vec4& from, int fromFlag, const glm::vec4& entry);

// Inserts the ramp in front of the last element of the five path lists,
// the other lists taking the given values.
void insertBeforeLast(FBVH& e, const RampPoints& ramp, unsigned zFlag, const glm::vec3& ray,
                      double speed);

} // namespace fbvh
