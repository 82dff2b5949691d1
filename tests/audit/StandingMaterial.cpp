#include "tests/audit/StandingMaterial.h"

#include "tests/audit/AuditMovePath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace audit {

namespace {

// The grid stays within this many cells whatever the stock's size.
constexpr double kMostCells = 4.0e6;
constexpr int kSteps = 64;
// Cells a side of a block, and the cuts between two measurements of the
// lowered blocks: only speed depends on them.
constexpr int kBlock = 8;
constexpr int kCutsBetweenTightening = 64;

} // namespace

StandingMaterial::StandingMaterial(const StockRecord& stock, double finest)
    : lowX_(stock.low[0]), lowY_(stock.low[1]), top_(stock.high[2])
{
    const double length = std::max(stock.high[0] - stock.low[0], 0.0);
    const double width = std::max(stock.high[1] - stock.low[1], 0.0);
    cell_ = std::clamp(finest / 4.0, 0.1, 0.5);
    cell_ = std::max(cell_, std::sqrt(length * width / kMostCells));
    columns_ = std::max(1, static_cast<int>(std::ceil(length / cell_)));
    rows_ = std::max(1, static_cast<int>(std::ceil(width / cell_)));
    heights_.assign(static_cast<std::size_t>(columns_) * rows_, stock.high[2]);
    blockColumns_ = (columns_ + kBlock - 1) / kBlock;
    blockRows_ = (rows_ + kBlock - 1) / kBlock;
    blockHighs_.assign(static_cast<std::size_t>(blockColumns_) * blockRows_, stock.high[2]);
    loweredBlock_.assign(blockHighs_.size(), 0);
}

double StandingMaterial::highestBound(double x, double y, double reach) const
{
    const auto block = [&](double at, double low, int count) {
        return std::clamp(static_cast<int>(std::floor((at - low) / cell_)), 0, count * kBlock - 1) /
               kBlock;
    };
    const int b0 = block(x - reach, lowX_, blockColumns_),
              b1 = block(x + reach, lowX_, blockColumns_);
    const int c0 = block(y - reach, lowY_, blockRows_), c1 = block(y + reach, lowY_, blockRows_);
    double highest = -std::numeric_limits<double>::infinity();
    for (int c = c0; c <= c1; ++c)
        for (int b = b0; b <= b1; ++b)
            highest =
                std::max(highest, blockHighs_[static_cast<std::size_t>(c) * blockColumns_ + b]);
    return highest;
}

void StandingMaterial::tightenBounds()
{
    for (const int index : lowered_) {
        const int b = index % blockColumns_, c = index / blockColumns_;
        double highest = -std::numeric_limits<double>::infinity();
        for (int j = c * kBlock; j < std::min(rows_, (c + 1) * kBlock); ++j)
            for (int i = b * kBlock; i < std::min(columns_, (b + 1) * kBlock); ++i)
                highest = std::max(highest, heights_[static_cast<std::size_t>(j) * columns_ + i]);
        blockHighs_[index] = highest;
        loweredBlock_[index] = 0;
    }
    lowered_.clear();
}

const StandingMaterial::Lifts& StandingMaterial::lifts(const CutterSolid& cutter)
{
    const auto found = lifts_.find(&cutter);
    if (found != lifts_.end())
        return found->second;
    std::vector<double> table(kSteps + 1, 0.0);
    const double r = cutter.radius();
    for (int k = 0; k <= kSteps; ++k) {
        // The lowest height where the surface reaches the distance.
        const double d = r * k / kSteps;
        double lo = 0.0, hi = std::max(cutter.length(), r);
        if (cutter.radiusAt(lo) < d)
            for (int n = 0; n < 40 && hi - lo > 1e-4; ++n) {
                const double mid = 0.5 * (lo + hi);
                (cutter.radiusAt(mid) < d ? lo : hi) = mid;
            }
        table[k] = cutter.radiusAt(lo) < d ? hi : lo;
    }
    std::vector<double> floor(table);
    for (int k = kSteps; k-- > 0;)
        floor[k] = std::min(floor[k], floor[k + 1]);
    return lifts_.emplace(&cutter, Lifts{std::move(table), std::move(floor)}).first->second;
}

template <typename Visit>
void StandingMaterial::within(double x, double y, double reach, Visit visit)
{
    const int j0 = std::max(0, static_cast<int>(std::floor((y - reach - lowY_) / cell_)));
    const int j1 = std::min(rows_ - 1, static_cast<int>(std::floor((y + reach - lowY_) / cell_)));
    const double reach2 = reach * reach;
    for (int j = j0; j <= j1; ++j) {
        const double dy = lowY_ + (j + 0.5) * cell_ - y;
        const double left2 = reach2 - dy * dy;
        if (left2 < 0.0)
            continue;
        // The row's cells that can lie within reach, one cell to spare on
        // each side: the distance below decides.
        const double half = std::sqrt(left2);
        const int i0 = std::max(0, static_cast<int>(std::floor((x - half - lowX_) / cell_)) - 1);
        const int i1 =
            std::min(columns_ - 1, static_cast<int>(std::floor((x + half - lowX_) / cell_)) + 1);
        // The cells within reach are one run of the row: its ends found,
        // the cells between need no test.
        const auto inside = [&](int i) {
            const double dx = lowX_ + (i + 0.5) * cell_ - x;
            return dx * dx + dy * dy <= reach2;
        };
        int first = i0, last = i1;
        while (first <= last && !inside(first))
            ++first;
        while (last >= first && !inside(last))
            --last;
        double* row = heights_.data() + static_cast<std::size_t>(j) * columns_;
        for (int i = first; i <= last; ++i) {
            const double dx = lowX_ + (i + 0.5) * cell_ - x;
            visit(row[i], dx * dx + dy * dy);
        }
    }
}

double StandingMaterial::highestRound(const CutterSolid& cutter, double x, double y)
{
    double highest = -std::numeric_limits<double>::infinity();
    within(x, y, cutter.radius() + cell_,
           [&](const double& height, double) { highest = std::max(highest, height); });
    return highest;
}

void StandingMaterial::cut(const CutterSolid& cutter, double x, double y, double z)
{
    const Lifts& table = lifts(cutter);
    const double r = cutter.radius();
    if (++cutsSinceTightened_ >= kCutsBetweenTightening) {
        tightenBounds();
        cutsSinceTightened_ = 0;
    }
    // No cell under the cutter stands above its blocks' bound (at most the
    // stock's top), so from the first step where the cutter's surface
    // stays at or above that bound outwards nothing is lowered: a V-bit
    // one layer below the floor it left touches only the cells next to
    // its tip, not its whole radius. The comparison is the one the cells
    // make below, so the heights are the same to the bit.
    const double bound = highestBound(x, y, r + cell_);
    const auto outer = std::partition_point(table.floor.begin(), table.floor.end(),
                                            [&](double lift) { return z + lift < bound; });
    const auto steps = outer - table.floor.begin();
    if (steps == 0)
        return;
    const double reach = steps > kSteps ? r : r * static_cast<double>(steps) / kSteps;
    within(x, y, reach, [&](double& height, double d2) {
        // The cutter's surface stands at or above its tip.
        if (height <= z)
            return;
        const int k =
            std::clamp(static_cast<int>(std::ceil(std::sqrt(d2) / r * kSteps)), 0, kSteps);
        const double lowered = z + table.lift[k];
        if (lowered >= height)
            return;
        height = lowered;
        const auto cell = static_cast<int>(&height - heights_.data());
        const int block = (cell / columns_) / kBlock * blockColumns_ + (cell % columns_) / kBlock;
        if (!loweredBlock_[block]) {
            loweredBlock_[block] = 1;
            lowered_.push_back(block);
        }
    });
}

void StandingMaterial::cutAlong(const ProgramRecord& program)
{
    std::map<int, const CutterSolid*> solids;
    for (const auto& [number, record] : program.cutters) {
        followed_.emplace_back(record);
        solids[number] = &followed_.back();
    }
    for (const Move& move : program.moves) {
        if (move.code == 0 || !move.heightKnown)
            continue;
        const auto solid = solids.find(move.tool);
        if (solid == solids.end())
            continue;
        const int pieces =
            std::max(1, static_cast<int>(std::ceil(moveLength(move) / (0.5 * cell_))));
        for (int k = 0; k <= pieces; ++k) {
            double at[4];
            pointOn(move, static_cast<double>(k) / pieces, at);
            cut(*solid->second, at[0], at[1], at[2]);
        }
    }
}

double StandingMaterial::heightAt(double x, double y) const
{
    const int i = static_cast<int>(std::floor((x - lowX_) / cell_));
    const int j = static_cast<int>(std::floor((y - lowY_) / cell_));
    if (i < 0 || j < 0 || i >= columns_ || j >= rows_)
        return -std::numeric_limits<double>::infinity();
    return heights_[static_cast<std::size_t>(j) * columns_ + i];
}

} // namespace audit
