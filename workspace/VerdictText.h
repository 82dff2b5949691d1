#pragma once
// The job verdict's findings in words a machinist reads, as the card, the
// export's question and the run's summary show them (one text for all).

#include "simulation/JobVerdict.h"

#include <QString>

#include <string>
#include <vector>

namespace verdicttext {

// The red reason of the operation: into the part first, then what the
// tool cannot cut; empty when neither was found. `job` is the text the
// lines are counted in.
QString faults(const verdict::OperationFaults& faults, const std::string& job);

// "2 regions left: ..." for the regions named on operation `operation`;
// empty when none is. At most three are told, the largest first.
QString regions(const std::vector<verdict::Region>& all, std::size_t operation);

// What the holding tabs operation `operation` sets leave, as a sentence
// (they are asked for, never "left"); empty when it leaves none.
QString heldByTabs(const std::vector<verdict::Region>& all, std::size_t operation);

// The note of an operation the replay names nothing on, and of one
// replayed without a 3D part to compare with.
QString madeWithin(double tolerance);
QString noPart();

} // namespace verdicttext
