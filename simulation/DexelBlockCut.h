#pragma once
// Cutting the samples of one batch into one block of rows of one dexel grid:
// the work of one OpenMP task, which alone writes those rows.
//
// Taking material away is a set difference, so a dexel ends the same
// whatever order its cuts come in and however touching cuts are joined.
// An upright tool (the common three-axis case) uses that: across the tool
// axis a cylinder piece meets every row of a column in the same chord, and
// along the axis it meets every dexel of its footprint in the same span, so
// the cuts of consecutive samples are joined per column or per row and each
// dexel is visited once per joined cut instead of once per sample.

#include "simulation/CutterSolid.h"
#include "simulation/DexelGrid.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <vector>

namespace tridexel {

struct IndexRange
{
    std::uint64_t first = 0;
    std::uint64_t last = 0; // inclusive; first > last when empty
};

// Dexels whose centre lies within [lo, hi] on a transverse axis, with at
// most one more on each side, clamped to the last dexel.
IndexRange dexelRange(double lo, double hi, double min, double cell, std::uint64_t count);

// The rows and columns of a grid a box reaches, by dexelRange.
struct CutterReach
{
    IndexRange rows;
    IndexRange columns;
};

CutterReach cutterReach(const DexelGrid& grid, const Box3& box);

// Where a line across the axis of an upright cylinder meets it; both ends
// NaN when it misses.
struct Chord
{
    double low = 0.0;
    double high = 0.0;
};

// Whether a sample's chords across gridX and gridY may be listed by
// listUprightChords: its tool frame is the stock frame and its tip is far
// from overflow.
bool uprightChordsApply(const CutSample& sample);

// The chords of an upright cylinder of `radius` with its tip at `tip` in
// columns [first, last] of a grid along X or Y, one per column, the same
// to the bit as the general cylinder's for those lines.
void listUprightChords(const DexelGrid& grid, const glm::dvec3& tip, double radius,
                       const IndexRange& columns, Chord* out);

// A sample's listed chords on one grid: those of cutter piece `piece` in
// the columns of its reach, or none.
struct CutterChords
{
    int piece = -1;
    const Chord* chords = nullptr;
};

struct BlockCutResult
{
    bool collided = false;
    bool removed = false;
    glm::dvec3 removedMin{std::numeric_limits<double>::max()};
    glm::dvec3 removedMax{std::numeric_limits<double>::lowest()};
    std::exception_ptr error;
};

// The rows whose removed spans one BlockCutResult gathers.
constexpr std::uint64_t kRowsPerResult = 16;

class DexelBlockCut
{
public:
    // Rows [rowBegin, rowEnd) of the grid, with one result per
    // kRowsPerResult rows from rowBegin; with trackRemoved the box of a
    // row's result grows by the ends of every span removed from the row.
    DexelBlockCut(DexelGrid& grid, std::uint64_t rowBegin, std::uint64_t rowEnd, bool trackRemoved,
                  BlockCutResult* results);

    // One cutting sample with its dilated cutter, the reach of its
    // cutterBounds on the whole grid and any chords listed for it.
    void cut(const CutSample& sample, const DilatedCutter& cutter, const CutterReach& reach,
             const CutterChords& chords = {});

    // Applies the cuts still held back for joining; call once at the end.
    void finish();

private:
    // A cut held back: columns [first, last] of one row (along the tool
    // axis), all losing [a, b].
    struct PendingCut
    {
        bool active = false;
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        double a = 0.0;
        double b = 0.0;
    };

    // The cuts held back across the tool axis, one per column of the grid:
    // rows `rows` of the column (first in the high half, last in the low
    // half; kNoRows when none is held) all losing [low, high]. Kept as
    // three arrays, since a sample's chords meet up to a few dozen
    // consecutive columns and each only reads and grows its own.
    static constexpr std::uint64_t kNoRows = ~std::uint64_t{0};
    static std::uint64_t rowsKey(const IndexRange& rows) { return rows.first << 32 | rows.last; }

    // The transverse coordinates of a dexel's centre.
    double columnCoordinate(std::uint64_t column) const
    {
        return m_grid.min1 + (static_cast<double>(column) + 0.5) * m_grid.cell;
    }
    double rowCoordinate(std::uint64_t row) const
    {
        return m_grid.min2 + (static_cast<double>(row) + 0.5) * m_grid.cell;
    }
    glm::dvec3 centre(std::uint64_t column, std::uint64_t row) const;
    void take(std::uint64_t column, std::uint64_t row, double a, double b);
    void cutAnyPose(const CutSample& sample, const DilatedCutter& cutter, const IndexRange& rows,
                    const IndexRange& columns);
    void cutPiece(const CutSample& sample, const DilatedCutter& cutter, const CutterPiece& piece,
                  const IndexRange& rows, const IndexRange& columns);
    void cutUprightAcross(const CutSample& sample, const DilatedCutter& cutter,
                          const IndexRange& rows, const IndexRange& columns,
                          const CutterChords& chords);
    void cutUprightAlong(const CutSample& sample, const DilatedCutter& cutter,
                         const IndexRange& rows, const IndexRange& columns);
    bool walkable(const CutSample& sample) const;
    void holdCircleRuns(const CutSample& sample, double r, const IndexRange& rows,
                        const IndexRange& columns, double a, double b);
    void holdColumnCut(std::uint64_t column, std::uint64_t rows, double a, double b);
    void holdChords(const Chord* chords, const IndexRange& columns, const IndexRange& rows);
    // Here to be inlined: a level move's row cut mostly joins the one its
    // row holds.
    void holdRowCut(std::uint64_t row, const IndexRange& columns, double a, double b)
    {
        PendingCut& held = m_rowCuts[static_cast<std::size_t>(row - m_rowBegin)];
        if (held.active && held.a == a && held.b == b && columns.first <= held.last + 1 &&
            columns.last + 1 >= held.first) {
            held.first = std::min(held.first, columns.first);
            held.last = std::max(held.last, columns.last);
            return;
        }
        replaceRowCut(held, row, columns, a, b);
    }
    void replaceRowCut(PendingCut& held, std::uint64_t row, const IndexRange& columns, double a,
                       double b);
    void applyColumn(std::uint64_t column);
    void applyHeldColumns();
    void applyRow(std::uint64_t row);

    DexelGrid& m_grid;
    std::uint64_t m_rowBegin;
    std::uint64_t m_rowEnd;
    bool m_trackRemoved;
    BlockCutResult* m_results;
    int m_u;
    int m_v;
    glm::dvec3 m_axis{0.0};
    std::vector<std::uint64_t> m_heldRows; // across
    std::vector<double> m_heldLow;
    std::vector<double> m_heldHigh;
    std::vector<std::uint64_t> m_heldColumns; // those holding a cut, at finish
    std::vector<PendingCut> m_rowCuts;        // along: one per row of the block
    std::vector<double> m_squares;            // along: each reached column's squared offset
};

} // namespace tridexel
