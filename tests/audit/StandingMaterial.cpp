#include "tests/audit/StandingMaterial.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace audit {

namespace {

// The grid stays within this many cells whatever the stock's size.
constexpr double kMostCells = 4.0e6;
constexpr int kSteps = 64;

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
    // No material stands above the stock's top, so from the first step
    // where the cutter's surface stays at or above it outwards nothing is
    // lowered: a V-bit's shallow cut touches only the cells its cone
    // reaches at the top, not its whole radius. The comparison is the
    // one the cells make below, so the heights are the same to the bit.
    const auto outer = std::partition_point(table.floor.begin(), table.floor.end(),
                                            [&](double lift) { return z + lift < top_; });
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
        height = std::min(height, z + table.lift[k]);
    });
}

} // namespace audit
