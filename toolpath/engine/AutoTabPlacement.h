#pragma once
// Where automatic holding tabs go on one outline, in the work frame. The
// outline is a line list (points 2k and 2k+1 form segment k). Tabs sit on
// the straight runs of a mostly straight outline, spread by distance or
// shared out by number (longest runs first, no closer than a tab width
// where the count allows), or at even arc lengths along a mostly curved
// one. Pure geometry: no scene, no state.

#include <glm/vec3.hpp>

#include <vector>

namespace AutoTabPlacement {

// Layout 0 spaces tabs by max(width, distance); 1 places trunc(count)
// tabs; any other layout places none.
std::vector<glm::vec3> tabPoints(const std::vector<glm::vec3>& lineList, int layout, float distance,
                                 float count, float width);

// The older placement: candidates every `distance` (layout 0) or every
// total length / count (layout 1, at most count of them) of the outline
// walked from the middle of its longest segment, then spread evenly over
// the straight stretch each lies on.
std::vector<glm::vec3> olderTabPoints(const std::vector<glm::vec3>& lineList, int layout,
                                      float distance, float count);

} // namespace AutoTabPlacement
