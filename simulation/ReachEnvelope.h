#pragma once
// How low one cutter's edge can go over each cell from above without the
// cutter entering the part: the drop envelope. The tool stands over cell
// centres (anywhere over the stock and up to its reach beyond it), and,
// where the drop between neighbouring centres bends (beside a wall, over
// a rim, in a corner), also on a lattice a quarter of a cell apart inside
// those cells, so that a tool beside a wall stands about as near it as it
// truly can. At each stand the drop is exact against the part's triangles
// (PartDrop): the lowest tip height that keeps the whole tool (the flute
// and the shank above it), widened sideways by the margin, out of the
// part. The envelope over a cell is the lowest the cutting edge passes
// over its centre from any of those stands. Standing only where it is
// given, the tool never goes where it could not: what the envelope calls
// reachable is.
//
// Computed on demand for the cells asked, each drop height once.

#include "simulation/CutterProfile.h"
#include "simulation/HeightGrid.h"
#include "simulation/PartDrop.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace verdict {

class ReachEnvelope
{
public:
    // `top` is the part's top sampled on `grid` (kNoHeight where none),
    // `part` holds its triangles, `floor` is the lowest any tool goes (the
    // part's foot), `margin` how far the tool is kept off the part's sides
    // (a side is not asked to be nearer than that).
    ReachEnvelope(const CutterProfile& cutter, const GridLayout& grid,
                  const std::vector<double>& top, const PartDrop& part, double floor,
                  double margin);

    // The envelope over the cell (column, row) of the grid where it lies
    // below `judged`; where it does not, a height no lower than `judged`.
    double at(int column, int row, double judged);

private:
    static constexpr int kFine = 4; // lattice stands a side within a cell
    struct Offset
    {
        int dc = 0, dr = 0;
        double lift = 0.0;
    };
    struct FineDrops // NaN until measured
    {
        std::array<double, kFine * kFine> exact;
        std::array<double, 4> quarters; // the least anywhere within each quarter
    };

    std::size_t padded(int column, int row) const;
    bool inPad(int column, int row) const;
    // The exact drop at the stand over the cell's centre.
    double dropAt(int column, int row);
    // The drop over the samples alone: no higher than the exact one, since
    // each sample is a point of the part; over the centre, and the least
    // anywhere within the cell.
    double sampledAt(int column, int row);
    double cellBoundAt(int column, int row);
    double cellSamplesAt(int column, int row); // the samples' bound on that
    double samplesDrop(const std::vector<Offset>& offsets, int column, int row) const;
    // Whether the drop bends at the stand: a second difference across it,
    // along a row, a column or a diagonal, larger than a tool's drop over
    // a plain slope or a round top varies.
    bool bendsAt(int column, int row);
    // The exact drop at the lattice's stand k in the cell, and the least
    // the tool drops to anywhere within the quarter of the cell that holds
    // it (the tool narrowed by that quarter's reach).
    FineDrops& fineDropsAt(int column, int row);
    double fineDropAt(int column, int row, int k);
    double quarterBoundAt(int column, int row, int k);
    glm::dvec2 fineStand(int column, int row, int k) const;

    const CutterProfile cutter_;
    const GridLayout& grid_;
    const std::vector<double>& top_;
    const PartDrop& part_;
    double floor_ = 0.0;
    double margin_ = 0.0;
    int pad_ = 0;
    int paddedColumns_ = 0;
    std::vector<Offset> whole_;   // the lowest of the widened tool by offset
    std::vector<Offset> shrunk_;  // the same from anywhere within the cell
    std::vector<Offset> cutting_; // the cutting edge by offset
    std::vector<Offset> near_;    // the stands whose lattice may reach a cell
    // NaN until measured, on the padded grid.
    std::vector<double> drops_, sampled_, cellBounds_, cellSamples_;
    std::vector<signed char> bends_; // -1 until asked, on the padded grid
    std::unordered_map<std::size_t, FineDrops> fine_;
};

} // namespace verdict
