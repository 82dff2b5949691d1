/*
 * Keeps a conservative bitmap of which parts of a square tile are surely cut. The constructor
 * marks what lies beyond a short tile, add() sets bits for each piece, and the queries then read
 * whole blocks from the masks. Bits are set and never cleared, so a query made before all pieces
 * are added reports too much as open, not too little. Rounding is resolved the same way: a
 * doubtful cell stays uncovered.
 */
#include "pcb/services/toolpath/PCBTileCoverage.h"

#include <algorithm>
#include <cmath>

namespace pcbisolation {

using namespace Clipper2Lib;

namespace {

constexpr int kMaxCells = 8; // a block's cells fill one 64-bit mask

// Projects the point onto the segment and clamps to its ends, which gives the band round caps. A
// piece of zero length keeps t at 0 and is measured as a point, avoiding a division by zero.
double squaredDistanceToSegment(double x, double y, const CutPiece& piece)
{
    const double dx = piece.b.x - piece.a.x;
    const double dy = piece.b.y - piece.a.y;
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0.0)
        t = std::clamp(((x - piece.a.x) * dx + (y - piece.a.y) * dy) / length2, 0.0, 1.0);
    const double ex = x - (piece.a.x + t * dx);
    const double ey = y - (piece.a.y + t * dy);
    return ex * ex + ey * ey;
}

} // namespace

TileCoverage::TileCoverage(const pcbclearance::ClearanceBox& tile, double side, int cellsPerBlock)
    : tile_(tile), block_(side / kBlocks), cells_(std::clamp(cellsPerBlock, 1, kMaxCells)),
      masks_(std::size_t(kBlocks) * kBlocks, 0)
{
    // Set in the body because cell_ is declared before cells_ and would be initialised ahead of
    // it.
    cell_ = block_ / cells_;
    const int bits = cells_ * cells_;
    // Shifting a 64-bit value by 64 is undefined, so 8 by 8 cells get their own case. With 3 cells
    // per side there are 9 bits and full_ is 511.
    full_ = bits == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
    // Cells wholly beyond a short tile hold no face.
    const int count = kBlocks * cells_;
    // For a side of 8 with 2 cells per block, a cell is 0.5 wide. In a tile 5 wide, column 10
    // starts at 5.0 and is preset, while column 9 starts at 4.5 and must be covered by a piece.
    for (int j = 0; j < count; ++j)
        for (int i = 0; i < count; ++i)
            if (tile_.minX + i * cell_ >= tile_.maxX || tile_.minY + j * cell_ >= tile_.maxY)
                masks_[std::size_t(j / cells_) * kBlocks + std::size_t(i / cells_)] |=
                    std::uint64_t(1) << ((j % cells_) * cells_ + (i % cells_));
}

int TileCoverage::cellsPerBlockFor(double side, double finestRadius)
{
    // Written as negations so that NaN also ends here, with the finest cells.
    if (!(finestRadius > 0.0) || !(side > 0.0))
        return kMaxCells;
    // A point between two passes a radius apart is half a radius from
    // the nearer; cells half a radius wide keep their corners inside its
    // band with the margin to spare.
    const double cells = std::ceil(side / kBlocks / (0.5 * finestRadius));
    // Side 8 and radius 0.5 give 1 / 0.25 = 4 cells; radius 0.1 asks for 20 and is held to 8.
    // Clamping precedes the cast, since a huge double does not fit an int.
    return int(std::clamp(cells, 1.0, double(kMaxCells)));
}

void TileCoverage::add(const CutPiece& piece)
{
    // Every point of a cell lies within half its diagonal of its centre.
    const double reach = piece.radius - cell_ * std::sqrt(0.5) - kMarginMm;
    // The radius is shrunk so that a centre within reach proves the entire cell inside the band.
    // With cells of 0.25 and radius 0.5, reach is about 0.321. A band too thin to hold a cell
    // proves nothing and is ignored.
    if (!(reach > 0.0))
        return;
    const int count = kBlocks * cells_;
    // Index of the first cell whose centre is not below low. With cells of 0.5 and low 1.1 past
    // the origin, ceil(2.2 - 0.5) is 2, centre 1.25; last() gives 1 for the same value, centre
    // 0.75.
    const auto first = [&](double low, double origin) {
        return std::max(0, int(std::ceil((low - origin) / cell_ - 0.5)));
    };
    const auto last = [&](double high, double origin) {
        return std::min(count - 1, int(std::floor((high - origin) / cell_ - 0.5)));
    };
    const int i0 = first(std::min(piece.a.x, piece.b.x) - reach, tile_.minX);
    const int i1 = last(std::max(piece.a.x, piece.b.x) + reach, tile_.minX);
    const int j0 = first(std::min(piece.a.y, piece.b.y) - reach, tile_.minY);
    const int j1 = last(std::max(piece.a.y, piece.b.y) + reach, tile_.minY);
    const double reach2 = reach * reach;
    for (int j = j0; j <= j1; ++j) {
        const double y = tile_.minY + (j + 0.5) * cell_;
        for (int i = i0; i <= i1; ++i) {
            const double x = tile_.minX + (i + 0.5) * cell_;
            // Each cell must be held by one piece alone; two bands that cover it jointly leave it
            // open. With 4 cells per block, i = 6 and j = 9 fall in mask 2 * 8 + 1 = 17, bit 1 * 4
            // + 2 = 6.
            if (squaredDistanceToSegment(x, y, piece) <= reach2)
                masks_[std::size_t(j / cells_) * kBlocks + std::size_t(i / cells_)] |=
                    std::uint64_t(1) << ((j % cells_) * cells_ + (i % cells_));
        }
    }
}

bool TileCoverage::blockCovered(int column, int row) const
{
    return masks_[std::size_t(row) * kBlocks + std::size_t(column)] == full_;
}

bool TileCoverage::allCovered() const
{
    return std::all_of(masks_.begin(), masks_.end(),
                       [this](std::uint64_t mask) { return mask == full_; });
}

double TileCoverage::blockEdge(double from, double to, int index) const
{
    // The tile's own sides where a block ends at them, so the face found
    // in the blocks meets the next tile's along the same line.
    return index >= kBlocks ? to : std::min(to, from + index * block_);
}

PathsD TileCoverage::uncovered() const
{
    PathsD rectangles;
    for (int row = 0; row < kBlocks; ++row) {
        const double y0 = blockEdge(tile_.minY, tile_.maxY, row);
        const double y1 = blockEdge(tile_.minY, tile_.maxY, row + 1);
        // Rows beyond a short tile have both edges clipped to maxY and so no height.
        if (!(y1 > y0))
            continue;
        for (int column = 0; column < kBlocks;) {
            if (blockCovered(column, row)) {
                ++column;
                continue;
            }
            const int start = column;
            // Neighbouring open blocks merge into one rectangle: open columns 2 to 4 run from edge
            // 2 to edge 5. A partly covered block is returned whole.
            while (column < kBlocks && !blockCovered(column, row))
                ++column;
            const double x0 = blockEdge(tile_.minX, tile_.maxX, start);
            const double x1 = blockEdge(tile_.minX, tile_.maxX, column);
            if (x1 > x0)
                rectangles.push_back(
                    {PointD(x0, y0), PointD(x1, y0), PointD(x1, y1), PointD(x0, y1)});
        }
    }
    return rectangles;
}

// Tests the piece's bounding box, so a slanting piece may get true though its band misses the open
// blocks. False is the answer to rely on when leaving a piece out.
bool TileCoverage::reachesUncovered(const CutPiece& piece) const
{
    const double reach = piece.radius + kMarginMm;
    const double minX = std::min(piece.a.x, piece.b.x) - reach;
    const double maxX = std::max(piece.a.x, piece.b.x) + reach;
    const double minY = std::min(piece.a.y, piece.b.y) - reach;
    const double maxY = std::max(piece.a.y, piece.b.y) + reach;
    // Must precede index(), whose clamping would otherwise map a piece outside the tile onto its
    // border blocks.
    if (maxX < tile_.minX || minX > tile_.maxX || maxY < tile_.minY || minY > tile_.maxY)
        return false;
    const auto index = [&](double at, double origin) {
        return std::clamp(int(std::floor((at - origin) / block_)), 0, kBlocks - 1);
    };
    const int c0 = index(minX, tile_.minX), c1 = index(maxX, tile_.minX);
    const int r0 = index(minY, tile_.minY), r1 = index(maxY, tile_.minY);
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column)
            if (!blockCovered(column, row))
                return true;
    return false;
}

} // namespace pcbisolation
