#pragma once
// Where the bands of an isolation sweep cover one tile of the board's face
// beyond doubt. The tile is cut into square blocks and each block into
// cells; a cell is covered when the band of a single piece holds the whole
// cell with a margin wider than the chords of the polygon bands' arcs and
// the booleans' grid. What a covered block holds is cut away whatever the
// booleans round, so they need to look only at the blocks left and only at
// the pieces that reach those.

#include "geometry/clipper2/Clipper2.h"
#include "pcb/services/toolpath/PCBClearanceRegions.h"
#include "pcb/services/toolpath/PCBIsolationSweep.h"

#include <cstdint>
#include <vector>

namespace pcbisolation {

class TileCoverage
{
public:
    // Blocks per side of a full tile; cells per side of a block are chosen
    // from the finest radius of the sweep (cellsPerBlockFor).
    static constexpr int kBlocks = 8;
    // What the polygon bands may fall short of their pieces' radius by:
    // the arcs' chords (a micrometre) and the grid's rounding, with room.
    static constexpr double kMarginMm = 0.002;

    // `tile` is at most `side` wide and high; the part of a full tile
    // beyond it lies outside the face and counts as covered.
    TileCoverage(const pcbclearance::ClearanceBox& tile, double side, int cellsPerBlock);

    // Cells small enough that the passes of a sweep of this radius, laid
    // about a radius apart, cover every cell between them.
    static int cellsPerBlockFor(double side, double finestRadius);

    void add(const CutPiece& piece);

    bool allCovered() const;
    // The blocks not proven covered, as rectangles (a run of them along a
    // row each), clipped to the tile.
    Clipper2Lib::PathsD uncovered() const;
    // Whether the band of `piece`, with the margin, meets a block not
    // proven covered.
    bool reachesUncovered(const CutPiece& piece) const;

private:
    bool blockCovered(int column, int row) const;
    double blockEdge(double from, double to, int index) const;

    pcbclearance::ClearanceBox tile_;
    double block_ = 0.0; // a block's side
    double cell_ = 0.0;  // a cell's side
    int cells_ = 1;      // per side of a block
    std::uint64_t full_ = 0;
    std::vector<std::uint64_t> masks_; // one bit per cell, blocks row by row
};

} // namespace pcbisolation
