#pragma once
// How near the axis one cutter's edge can come over each ray of a bar
// without the cutter entering the part: its drop envelope pointed at the
// axis. The tool stands over the cells' centres only (its axis through the
// bar's, anywhere along it and up to its reach past either end); at each
// stand the lowest tip that keeps the whole tool (flute and shank, kept
// the margin and a cell off the part's sides) out of the part is its drop,
// and the envelope over a ray is the nearest the cutting edge enters it
// from any stand. Standing over centres only, the envelope never comes
// nearer the axis than the true one: what it calls reachable is.
//
// Computed on demand for the rays asked, each drop once.

#include "simulation/RadialCutter.h"
#include "simulation/RotaryGrid.h"

#include <vector>

namespace verdict {

class RadialEnvelope
{
public:
    // `part` is the part's radius on `grid` (kNoRadius where none).
    RadialEnvelope(const CutterProfile& cutter, const RotaryLayout& grid,
                   const std::vector<double>& part, double margin);

    // The envelope over the ray of cell (column, row).
    double at(int column, int row);

private:
    double dropAt(int column, int row);
    // The ray `rows` rows round from a stand, `columns` along from it.
    ToolRay rayFrom(int columns, int rows) const;

    RadialCutter cutter_;
    const RotaryLayout& grid_;
    const std::vector<double>& part_;
    double off_ = 0.0;
    int pad_ = 0;
    int facing_ = 0;                      // the most rows a stand turns and still faces the ray
    std::vector<double> sines_, cosines_; // of k rows' turn, k from 0 to half round
    std::vector<double> columnTop_;       // the part's farthest radius by column
    std::vector<double> columnFoot_;      // its nearest (0 where a ray meets none)
    std::vector<double> drops_;           // NaN until measured, padded along X
};

} // namespace verdict
