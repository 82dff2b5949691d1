#pragma once
// The block's material as a program leaves it, on the audit's own terms: a
// grid of heights over the stock's footprint, standing at the stock's top
// at first and lowered under every cutting move in turn by the cutter's own
// form. A cutter's flute must reach from its tip up to the highest material
// round it: the stock's top where nothing was cleared yet, the floor an
// earlier operation left where one was (a hole's rim once a pocket has
// cleared down to it).

#include "tests/audit/AuditCutter.h"
#include "tests/audit/AuditProgram.h"

#include <deque>
#include <map>
#include <vector>

namespace audit {

class StandingMaterial
{
public:
    // `finest` is the smallest cutter radius the grid must tell apart.
    StandingMaterial(const StockRecord& stock, double finest);

    double cell() const { return cell_; }
    // The stock's top, which no material stands above.
    double top() const { return top_; }

    // The highest material within one cell of the surface of `cutter`
    // with its axis at (x, y), or under it; -infinity where none stands
    // (off the stock).
    double highestRound(const CutterSolid& cutter, double x, double y);
    // A height highestRound's answer does not exceed, found from a few
    // blocks of cells instead of every cell round the cutter.
    double highestRoundBound(const CutterSolid& cutter, double x, double y) const
    {
        return highestBound(x, y, cutter.radius() + 2.0 * cell_);
    }
    // Lowers the material under `cutter` with its tip at (x, y, z).
    void cut(const CutterSolid& cutter, double x, double y, double z);
    // Lowers it under every cutting move of `program`, each with the
    // cutter its header names for the tool in the spindle, walked a half
    // cell apart.
    void cutAlong(const ProgramRecord& program);
    // The material's height over (x, y): the stock's top where nothing
    // cut there; -infinity off the stock.
    double heightAt(double x, double y) const;

private:
    // The cutter's surface above its tip, by distance from its axis in
    // 64 steps across its radius (`lift`), and the lowest of it from each
    // step outwards (`floor`).
    struct Lifts
    {
        std::vector<double> lift;
        std::vector<double> floor;
    };
    const Lifts& lifts(const CutterSolid& cutter);
    // Calls `visit(height, squared distance)` for each cell whose centre
    // lies within `reach` of (x, y). The audit walks every cutting move a
    // half cell apart through this, its costliest loop: no square root
    // where the square serves.
    template <typename Visit> void within(double x, double y, double reach, Visit visit);

    // The highest the material may stand in the blocks a cut at (x, y)
    // of `reach` covers: no lower than any of their cells.
    double highestBound(double x, double y, double reach) const;
    // The blocks whose cells were lowered since their bound was taken,
    // measured again.
    void tightenBounds();

    double lowX_ = 0.0, lowY_ = 0.0, cell_ = 0.5, top_ = 0.0;
    int columns_ = 0, rows_ = 0;
    std::vector<double> heights_;
    // Square blocks of cells, each with a height no cell in it stands
    // above; those of lowered cells waiting to be measured again.
    int blockColumns_ = 0, blockRows_ = 0;
    std::vector<double> blockHighs_;
    std::vector<char> loweredBlock_;
    std::vector<int> lowered_;
    int cutsSinceTightened_ = 0;
    std::map<const CutterSolid*, Lifts> lifts_;
    // The cutters cutAlong follows, kept while the material lives: lifts_
    // knows them by their place.
    std::deque<CutterSolid> followed_;
};

} // namespace audit
