#pragma once
// Of a job's cutters, the one whose envelope reaches lowest over a cell:
// what stands there is judged against it, on a block as on a bar.

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

namespace verdict {

struct LowestReach
{
    double reach = std::numeric_limits<double>::infinity();
    int cutter = -1; // its index among the envelopes; -1 when there are none
};

// `Envelope` answers `at(column, row)` (ReachEnvelope, RadialEnvelope).
template <class Envelope>
LowestReach lowestReach(std::vector<std::unique_ptr<Envelope>>& envelopes, int column, int row)
{
    LowestReach lowest;
    for (std::size_t k = 0; k < envelopes.size(); ++k) {
        const double reach = envelopes[k]->at(column, row);
        if (reach < lowest.reach) {
            lowest.reach = reach;
            lowest.cutter = int(k);
        }
    }
    return lowest;
}

} // namespace verdict
