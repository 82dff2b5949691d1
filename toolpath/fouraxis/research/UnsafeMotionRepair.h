#pragma once
// The repair of a slice's connected chain before it is kept: a cutting
// motion that would sweep the tool through other atoms is first made safe
// by turning one of its two poses to another reachable direction of the
// atom it cuts, and what stays unsafe is replaced by a lifted transfer.
// Moves into link cuts, transfers and retracts are left alone. One body
// serves both stages.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsPose.h"

#include <vector>

namespace FourAxisContours {
class MiddlePlanner;
class FinishPlanner;
} // namespace FourAxisContours

namespace FourAxisResearch {

// In place; at most 4 n repair attempts over a chain of n poses.
void ReorientUnsafeMotions(std::vector<FourAxisContours::MdsPose>& chain,
                           const FourAxisContours::LayerAtoms& layer,
                           const FourAxisContours::MiddlePlanner& planner);

// A new chain with every still unsafe cutting motion replaced by a lifted
// transfer arriving as Transfer. Throws std::runtime_error "Unable to
// replace an unsafe continuous cutting motion in slice <slice>" when no
// transfer is clear.
std::vector<FourAxisContours::MdsPose>
ReplaceUnsafeMotions(const std::vector<FourAxisContours::MdsPose>& chain,
                     const FourAxisContours::LayerAtoms& layer,
                     const FourAxisContours::MiddlePlanner& planner);

void ReorientUnsafeMotions(std::vector<FourAxisContours::MdsPose>& chain,
                           const FourAxisContours::LayerAtoms& layer,
                           const FourAxisContours::FinishPlanner& planner);
std::vector<FourAxisContours::MdsPose>
ReplaceUnsafeMotions(const std::vector<FourAxisContours::MdsPose>& chain,
                     const FourAxisContours::LayerAtoms& layer,
                     const FourAxisContours::FinishPlanner& planner);

} // namespace FourAxisResearch
