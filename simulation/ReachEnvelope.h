#pragma once
// How low one cutter's edge can go over each cell from above without the
// cutter entering the part: the drop envelope. The tool's centre stands
// over cell centres only (anywhere over the stock and up to its reach
// beyond it); at each the lowest tip height that keeps the whole tool (the
// flute and the shank above it) out of the part is its drop height, and
// the envelope over a cell is the lowest the cutting edge passes over it
// from any of those stands. Standing over centres only, the envelope is
// never lower than the true one: what it calls reachable is.
//
// Computed on demand for the cells asked, each drop height once.

#include "simulation/CutterProfile.h"
#include "simulation/HeightGrid.h"

#include <vector>

namespace verdict {

class ReachEnvelope
{
public:
    // `part` is the part's top on `grid` (kNoHeight where none), `floor`
    // the lowest any tool goes (the part's foot), `margin` how far beyond
    // its own cell the tool is kept off the part's sides (the allowance
    // and the tolerance: a side is not asked to be nearer than that).
    ReachEnvelope(const CutterProfile& cutter, const GridLayout& grid,
                  const std::vector<double>& part, double floor, double margin);

    // The envelope over the cell (column, row) of the grid.
    double at(int column, int row);

private:
    struct Offset
    {
        int dc = 0, dr = 0;
        double lift = 0.0;
    };
    double dropAt(int column, int row);

    const GridLayout& grid_;
    const std::vector<double>& part_;
    double floor_ = 0.0;
    int pad_ = 0;
    int paddedColumns_ = 0;
    std::vector<Offset> whole_;   // the lowest of the tool by offset
    std::vector<Offset> cutting_; // the cutting edge by offset
    std::vector<double> drops_;   // NaN until measured, on the padded grid
};

} // namespace verdict
