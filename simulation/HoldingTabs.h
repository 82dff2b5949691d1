#pragma once
// Holding tabs told apart from a web: a contour that sets tabs rises on
// purpose over its last pass, leaving the part joined to the stock by
// short bridges of the tab's thickness. What the replay leaves there is
// what the card asked for, not material it missed.

#include "simulation/JobVerdict.h"

#include <vector>

namespace verdict {

// Marks as Reason::Tab each layer region that one of `operations` with a tab
// height left on purpose: its top lies above that operation's lowest cut
// (the contour rose there) by no more than the tab's height plus the
// tolerance, and the operation's toolpath passes over it (within its
// cutter's radius and a cell). Such a region is said on that operation's
// card. Regions of any other reason are left as they are.
void markHoldingTabs(std::vector<Region>& regions, const std::vector<Operation>& operations,
                     double cell, double tolerance);

} // namespace verdict
