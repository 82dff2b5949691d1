#pragma once
// The contour helix of the layer builders: a single closed contour ring cut
// on a helix from one layer down to the next instead of plunging, a flat
// lap at the bottom, and the helical retract that climbs along the finished
// contour to the safe height.

#include "toolpath/engine/LayerPasses.h"

namespace OffsetEngine {

// The tabbed form: every lap goes round the contour loop and is lifted over
// the tab profiles as it is written into `out`.
void profiledHelix(const ContourParam& param, const glm::polygon& ring, const LayerCall& call,
                   const ProfileList& profiles, std::vector<PathVertex>& out);

// The untabbed form: the sloped lap of a layer call and the retract laps go
// past the tabs on their own and into `direct` (which the builder stores
// before the output list, without G-code lines); flat laps and the lift
// after the bottom stay in `out`.
void splicedHelix(const PathHelper& helper, const ContourParam& param, const glm::polygon& ring,
                  const LayerCall& call, std::vector<PathVertex>& direct,
                  std::vector<PathVertex>& out);

} // namespace OffsetEngine
