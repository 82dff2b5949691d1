// The cutter's envelope over a cylinder map, in the map's own polar
// geometry. A cutter standing on the ray at angle theta with its tip at
// radius r meets the material of a ray at angle theta + phi (from the axis
// out to that ray's hit at radius S) where a point of it, at height
// rho cos(phi) along the cutter's axis and rho sin(phi) across it, lies
// within the cutter's reach and above its end: so r must be at least
// rho cos(phi) + height(q) over every such point, q its distance from the
// cutter's axis. Laid out as a flat grid (a column as wide as a cell of
// the sampling circle) the footprint would span too small an angle below
// that circle, the more so the smaller the part, and the cutter's side
// would come down into a flat or a shoulder beside it.
//
// Every cell first takes its own column's demand and the material where
// the cell before it found its answer. Runs of columns are passed over
// where bounds on what they can demand (their farthest material's
// distance along the cutter's axis, their largest own demand turned, for
// a ball less what its curvature across the axis takes away) do not pass
// the answer so far; a column is read row by row only where its own bound
// passes and its farthest material does not already lie on the middle
// row, and the walk round the axis stops where no column at that angle
// can pass it. The bounds decide only what is weighed, never the
// answer.
#include "toolpath/heightmap/rotary/CylinderEnvelope.h"

#include "toolpath/heightmap/rotary/AngleDemand.h"
#include "toolpath/heightmap/rotary/EnvelopeMemo.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace fbvh {

namespace {

constexpr float kMissDepth = 10000.0f;
constexpr double kNone = -std::numeric_limits<double>::infinity();
// Rows taken together where a column is read row by row.
constexpr int kBlock = 8;
// Columns taken together where a run of them is judged at once.
constexpr int kShortRun = 8;
constexpr int kLongRun = 64;
// Far above the rounding of a distance along the cutter's axis.
constexpr double kBoundMargin = 1e-9;

// Per row, each run of `length` columns from column 0: the largest
// farthest material and own demand over the run, and the box across the
// axis round the points at each column's farthest material.
struct ColumnRuns
{
    struct Run
    {
        double farthest = kNone, own = kNone;
        double xLow = 0.0, xHigh = 0.0, yLow = 0.0, yHigh = 0.0;
    };
    int length = 1;
    int count = 0;
    std::vector<Run> runs;

    explicit ColumnRuns(int runLength) : length(runLength) {}
    void fill(const std::vector<double>& far, const std::vector<double>& ownDemand,
              const std::vector<double>& cosines, const std::vector<double>& sines, int width,
              int height)
    {
        count = (width + length - 1) / length;
        runs.assign(std::size_t(count) * std::size_t(height), Run{});
#pragma omp parallel for schedule(static)
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                const std::size_t cell = std::size_t(j) * std::size_t(width) + std::size_t(i);
                Run& r = runs[std::size_t(j) * std::size_t(count) + std::size_t(i / length)];
                r.own = std::max(r.own, ownDemand[cell]);
                const double S = far[cell];
                if (S == kNone)
                    continue;
                const double x = S * cosines[std::size_t(i)], y = S * sines[std::size_t(i)];
                if (r.farthest == kNone) {
                    r.xLow = r.xHigh = x;
                    r.yLow = r.yHigh = y;
                }
                r.farthest = std::max(r.farthest, S);
                r.xLow = std::min(r.xLow, x);
                r.xHigh = std::max(r.xHigh, x);
                r.yLow = std::min(r.yLow, y);
                r.yHigh = std::max(r.yHigh, y);
            }
    }
};

} // namespace

double cylinderDemand(const KnifeProfile& knife, double S, double c, double s, double u)
{
    const double w2 = knife.reach * knife.reach - u * u;
    const double w = std::sqrt(w2);
    // Beyond w / s across the cutter the ray leaves its reach.
    const double edge = w / s * (1.0 - 1e-9);
    const double limit = std::min(S, edge);
    const auto at = [&](double rho) {
        return rho * c + knife.height(std::sqrt(u * u + rho * rho * s * s));
    };
    switch (knife.kind) {
    case 0:
        return limit * c + knife.lift;
    case 2: {
        // The ball's centre: the surface point, or where the ray passes
        // tangent to the ball beside it.
        const double tangent = w * c / s;
        if (tangent < limit)
            return w / s + knife.lift - knife.reach;
        return limit * c + std::sqrt(std::max(0.0, w2 - limit * limit * s * s)) + knife.lift -
               knife.reach;
    }
    default:
        break;
    }
    // A profile that falls away faster than the ray rises along the
    // cutter's axis has its highest point inside: search it.
    const double q = std::sqrt(u * u + limit * limit * s * s);
    if (q <= 0.0 || c + knife.slope(q) * limit * s * s / q >= 0.0)
        return at(limit);
    double lo = 0.0, hi = limit;
    constexpr double kGolden = 0.6180339887498949;
    double a = hi - kGolden * (hi - lo), b = lo + kGolden * (hi - lo);
    double fa = at(a), fb = at(b);
    for (int k = 0; k < 40; ++k) {
        if (fa < fb) {
            lo = a;
            a = b;
            fa = fb;
            b = lo + kGolden * (hi - lo);
            fb = at(b);
        } else {
            hi = b;
            b = a;
            fb = fa;
            a = hi - kGolden * (hi - lo);
            fa = at(a);
        }
    }
    return std::max({fa, fb, at(limit)});
}

namespace {

// What the envelope reads of the map, gathered once.
struct EnvelopeTables
{
    // Each ray's material out to radius S; none where it missed or met the
    // part only past the axis.
    std::vector<double> reachOut;
    // The rows on either side within the cutter's reach.
    int window = 0;
    // Per column and row: its own demand, its farthest material and that
    // material's nearest row distance; per row the largest of the first
    // two; per block of rows each column's farthest material.
    std::vector<double> own, farthest, across, rowFarthest, rowOwn, blockFarthest;
    int blocks = 0;
    // Per row, over runs of columns (short and long): the largest
    // farthest material and own demand.
    ColumnRuns shortRuns{kShortRun}, longRuns{kLongRun};
    // Each column's direction across the axis.
    std::vector<double> directionX, directionY;
};

EnvelopeTables envelopeTables(const HeightMap<glm::vec3>& map, double radius, double pitch,
                              const KnifeProfile& knife)
{
    const int width = map.width, height = map.height;
    const auto cells = std::size_t(width) * std::size_t(height);
    EnvelopeTables t;
    t.reachOut.assign(cells, kNone);
    for (std::size_t k = 0; k < cells; ++k) {
        const float z = map.data[k].z;
        if (std::isfinite(z) && z <= kMissDepth && radius - double(z) > 0.0)
            t.reachOut[k] = radius - double(z);
    }

    // The rows within the cutter's reach and the profile's height there.
    t.window = int(std::floor(knife.reach / pitch));
    // Nearest rows first: a row's farthest material then replaces the
    // answer so far only where it lies farther out, and the first row to
    // hold the farthest is the nearest one.
    std::vector<double> rise;
    std::vector<int> offsets;
    for (int n = 0; n <= 2 * t.window; ++n) {
        const int d = n % 2 == 0 ? n / 2 : -(n + 1) / 2;
        if (std::fabs(d * pitch) < knife.reach) {
            offsets.push_back(d);
            rise.push_back(knife.height(std::fabs(d * pitch)));
        }
    }

    // Per column and row, over the rows within reach: what the column's
    // own material demands of a cutter standing on it, and its farthest
    // material with the nearest row that holds it. What a column at an
    // angle demands grows with the material's reach and falls with the
    // row's distance, so that farthest material on the middle row bounds
    // it from above, and on its own row from below.
    t.own.assign(cells, kNone);
    t.farthest.assign(cells, kNone);
    t.across.assign(cells, 0.0);
    t.rowFarthest.assign(std::size_t(height), kNone);
    t.rowOwn.assign(std::size_t(height), kNone);
    // A row at a time over the whole width, so the rows within reach are
    // read in order; a maximum does not depend on the order the rows are
    // taken in. No material (minus infinity) raises nothing. Where the
    // profile stands as high on every row (a flat end), the largest own
    // demand is the farthest material's, rounding being monotone.
    const bool level =
        std::all_of(rise.begin(), rise.end(), [&](double r) { return r == rise.front(); });
#pragma omp parallel for schedule(static)
    for (int j = 0; j < height; ++j) {
        const std::size_t first = std::size_t(j) * std::size_t(width);
        double* best = t.own.data() + first;
        double* far = t.farthest.data() + first;
        double* offset = t.across.data() + first;
        for (std::size_t n = 0; n < offsets.size(); ++n) {
            const int l = j + offsets[n];
            if (l < 0 || l >= height)
                continue;
            const double* S = t.reachOut.data() + std::size_t(l) * std::size_t(width);
            const double r = rise[n], u = std::fabs(offsets[n] * pitch);
            if (level) {
#pragma omp simd
                for (int i = 0; i < width; ++i) {
                    offset[i] = S[i] > far[i] ? u : offset[i];
                    far[i] = std::max(far[i], S[i]);
                }
                continue;
            }
#pragma omp simd
            for (int i = 0; i < width; ++i) {
                best[i] = std::max(best[i], S[i] + r);
                offset[i] = S[i] > far[i] ? u : offset[i];
                far[i] = std::max(far[i], S[i]);
            }
        }
        if (level && !rise.empty())
            for (int i = 0; i < width; ++i)
                best[i] = far[i] + rise.front();
        double top = kNone, topOwn = kNone;
        for (int i = 0; i < width; ++i) {
            top = std::max(top, far[i]);
            topOwn = std::max(topOwn, best[i]);
        }
        t.rowFarthest[std::size_t(j)] = top;
        t.rowOwn[std::size_t(j)] = topOwn;
    }

    // Each column's farthest material over blocks of rows.
    t.blocks = (height + kBlock - 1) / kBlock;
    t.blockFarthest.assign(std::size_t(t.blocks) * std::size_t(width), kNone);
    for (int l = 0; l < height; ++l)
        for (int i = 0; i < width; ++i) {
            double& far =
                t.blockFarthest[std::size_t(l / kBlock) * std::size_t(width) + std::size_t(i)];
            far = std::max(far, t.reachOut[std::size_t(l) * std::size_t(width) + std::size_t(i)]);
        }

    t.directionX.resize(std::size_t(width));
    t.directionY.resize(std::size_t(width));
    for (int i = 0; i < width; ++i) {
        t.directionX[std::size_t(i)] = std::cos(Math::kTwoPi * double(i) / double(width));
        t.directionY[std::size_t(i)] = std::sin(Math::kTwoPi * double(i) / double(width));
    }
    t.shortRuns.fill(t.farthest, t.own, t.directionX, t.directionY, width, height);
    t.longRuns.fill(t.farthest, t.own, t.directionX, t.directionY, width, height);
    return t;
}

// The walk round the axis for the cells of one row. Every cell starts
// from its own column's demand and, where the cell before it found its
// answer at another column, from that column's material at the same row
// and angle as it now stands: the envelope changes little from one cell
// to the next, so the bounds then pass over most columns at once.
class RowWalk
{
public:
    struct Angles
    {
        std::vector<double> cosines, sines;
        // A ball's fall across its axis at each angle (see ballTurned):
        // s^2 / (2 reach) and where c rho less it times rho^2 peaks.
        std::vector<double> ballFall, ballPeak;
        int quarter = 0;
    };

    RowWalk(const EnvelopeTables& tables, const KnifeProfile& knife, const Angles& angles,
            const AngleDemand& demand, int width, int height, int row, double pitch)
        : t(tables), knife(knife), angles(angles), demand(demand), width(width), height(height),
          j(row), row(std::size_t(row) * std::size_t(width)), pitch(pitch),
          highest(knife.height(0.0)), rowTop(tables.rowFarthest[std::size_t(row)]),
          rowOwnTop(std::max(tables.rowOwn[std::size_t(row)], highest)),
          beyond(std::size_t(angles.quarter) + 1, std::numeric_limits<double>::quiet_NaN())
    {
    }

    // The largest demand on the tip's radius of a cutter standing on
    // column i; none where no material lies under it.
    double cell(int i)
    {
        best = t.own[row + std::size_t(i)];
        const int lastColumn = bestColumn, lastRow = bestRow;
        bestColumn = -1;
        if (lastColumn >= 0)
            warmStart(i, lastColumn, lastRow);
        walkSide(i, 1);
        walkSide(i, -1);
        return best;
    }

private:
    // A sample's demand at an angle is at most its own column's turned:
    // c (S + height(u)) + (1 - c) height(u), and height(u) <= highest.
    // A ball also falls away across its axis: see ballTurned.
    double turned(int m, double ownDemand) const
    {
        const double c = angles.cosines[std::size_t(m)];
        const double plain = c * ownDemand + (1.0 - c) * highest;
        return knife.kind == 2 ? std::min(plain, ballTurned(m, ownDemand)) : plain;
    }

    // A ball's height at q = sqrt(u^2 + a^2) is at most its height at u
    // less a^2 / (2 reach), the square root being concave, so a ray's
    // material out to S at row offset u demands at most
    // P(S) + height(u), P(S) the most of c rho - rho^2 s^2 / (2 reach)
    // for rho up to S. Over the rows of a column height(u) is at most
    // both the highest point and its own demand less S, and P(S) - S
    // falls while P(S) rises, so no sample passes P(own - highest) plus
    // the highest point: the row offset and the curvature at once.
    double ballTurned(int m, double ownDemand) const
    {
        const double c = angles.cosines[std::size_t(m)], k = angles.ballFall[std::size_t(m)];
        const double S = std::max(0.0, ownDemand - highest);
        const double rho = std::min(S, angles.ballPeak[std::size_t(m)]);
        return rho * (c - k * rho) + highest + kBoundMargin;
    }

    // The most any column at angle m or beyond may demand, worked out for
    // the row's farthest material and largest own demand once an angle.
    double demandBeyond(int m)
    {
        double& bound = beyond[std::size_t(m)];
        if (std::isnan(bound))
            bound = std::min(turned(m, rowOwnTop), demand(rowTop, m, 0));
        return bound;
    }

    void consider(double value, int column, int sampleRow)
    {
        if (value > best) {
            best = value;
            bestColumn = column;
            bestRow = sampleRow;
        }
    }

    int wrap(int column) const { return ((column % width) + width) % width; }

    // The material at (column, sampleRow) seen from column i.
    void warmStart(int i, int column, int sampleRow)
    {
        int m = std::abs(column - i);
        m = std::min(m, width - m);
        if (m < 1 || m > angles.quarter)
            return;
        const double c = angles.cosines[std::size_t(m)], s = angles.sines[std::size_t(m)];
        const double v = double(sampleRow - j) * pitch;
        const double S =
            t.reachOut[std::size_t(sampleRow) * std::size_t(width) + std::size_t(column)];
        if (c <= 0.0 || s <= 0.0 || S == kNone || std::fabs(v) >= knife.reach)
            return;
        consider(demand(S, m, sampleRow - j), column, sampleRow);
    }

    // Whether a run of columns, the nearest at angle m, may pass the
    // answer so far. No material point demands more than its distance
    // along the cutter's axis plus the profile's highest point, and the
    // run's box bounds that distance; the margin keeps rounding out of it.
    bool mayPass(const ColumnRuns::Run& r, int i, int m) const
    {
        if (r.farthest == kNone || turned(m, std::max(r.own, highest)) <= best)
            return false;
        const double x = t.directionX[std::size_t(i)], y = t.directionY[std::size_t(i)];
        const double along = std::max(r.xLow * x, r.xHigh * x) + std::max(r.yLow * y, r.yHigh * y);
        return along + highest + kBoundMargin > best;
    }

    // How many columns from `column` to the end of its run, walking in
    // `direction`.
    static int restOfRun(int column, int length, int direction, int width)
    {
        const int first = column / length * length;
        return direction > 0 ? std::min(first + length, width) - column : column - first + 1;
    }

    void walkSide(int i, int direction)
    {
        int m = 1;
        while (m <= angles.quarter) {
            const double c = angles.cosines[std::size_t(m)], s = angles.sines[std::size_t(m)];
            if (c <= 0.0 || s <= 0.0)
                return;
            // No column at this angle or beyond demands more.
            if (demandBeyond(m) <= best)
                return;
            const int k = wrap(i + direction * m);
            const ColumnRuns* runs[] = {&t.longRuns, &t.shortRuns};
            int skip = 0;
            for (const ColumnRuns* r : runs) {
                const std::size_t at =
                    std::size_t(j) * std::size_t(r->count) + std::size_t(k / r->length);
                if (!mayPass(r->runs[at], i, m)) {
                    skip = restOfRun(k, r->length, direction, width);
                    break;
                }
            }
            if (skip > 0) {
                m += skip;
                continue;
            }
            const int run = restOfRun(k, kShortRun, direction, width);
            for (int n = 0; n < run && m <= angles.quarter; ++n, ++m) {
                // The opposite column once.
                if (direction < 0 && m * 2 == width)
                    continue;
                if (!column(m, wrap(i + direction * m)))
                    return;
            }
        }
    }

    // One column at angle m: false once the angle is past a quarter turn.
    bool column(int m, int columnIndex)
    {
        const double c = angles.cosines[std::size_t(m)], s = angles.sines[std::size_t(m)];
        if (c <= 0.0 || s <= 0.0)
            return false;
        const std::size_t k = row + std::size_t(columnIndex);
        const double far = t.farthest[k];
        if (far == kNone)
            return true;
        const double ownTurned = turned(m, t.own[k]);
        if (ownTurned <= best)
            return true;
        const double upper = std::min(demand(far, m, 0), ownTurned);
        if (upper <= best)
            return true;
        const double lower = demand(far, m, acrossRows(k));
        if (lower > best)
            consider(lower, columnIndex, farthestRow(k, far));
        if (t.across[k] == 0.0 || upper <= best)
            return true;
        rowByRow(columnIndex, m);
        return true;
    }

    // How many rows from the cell a column's farthest material lies.
    int acrossRows(std::size_t k) const { return int(std::lround(t.across[k] / pitch)); }

    // The nearest row within reach holding a column's farthest material.
    int farthestRow(std::size_t k, double far) const
    {
        const int d = acrossRows(k);
        const std::size_t column = k - row;
        for (const int l : {j - d, j + d})
            if (l >= 0 && l < height &&
                t.reachOut[std::size_t(l) * std::size_t(width) + column] == far)
                return l;
        return j;
    }

    // Row by row, a block of rows only where its farthest material at its
    // nearest row passes.
    void rowByRow(int columnIndex, int m)
    {
        const auto column = std::size_t(columnIndex);
        for (int b = (j - t.window) / kBlock; b <= (j + t.window) / kBlock; ++b) {
            if (b < 0 || b >= t.blocks)
                continue;
            const double blockFar = t.blockFarthest[std::size_t(b) * std::size_t(width) + column];
            if (blockFar == kNone)
                continue;
            const int first = std::max(b * kBlock, j - t.window);
            const int last = std::min({b * kBlock + kBlock - 1, j + t.window, height - 1});
            const int nearest = std::clamp(j, first, last);
            const double u = std::fabs(double(nearest - j) * pitch);
            if (first > last || u >= knife.reach || demand(blockFar, m, nearest - j) <= best)
                continue;
            for (int l = first; l <= last; ++l) {
                const double v = double(l - j) * pitch;
                const double S = t.reachOut[std::size_t(l) * std::size_t(width) + column];
                if (S == kNone || std::fabs(v) >= knife.reach)
                    continue;
                consider(demand(S, m, l - j), columnIndex, l);
            }
        }
    }

    const EnvelopeTables& t;
    const KnifeProfile& knife;
    const Angles& angles;
    const AngleDemand& demand;
    const int width, height, j;
    const std::size_t row;
    const double pitch, highest, rowTop, rowOwnTop;
    // demandBeyond's bounds, NaN until an angle is first asked for.
    std::vector<double> beyond;
    double best = kNone;
    // Where the answer so far was found, when not in the cell's own column.
    int bestColumn = -1, bestRow = -1;
};

} // namespace

void cylinderCutterEnvelope(const HeightMap<glm::vec3>& map, double radius, double rowPitch,
                            const KnifeProfile& knife, HeightMap<glm::vec3>& out)
{
    const int width = map.width, height = map.height;
    out.width = width;
    out.height = height;
    out.data = map.data;
    if (width <= 0 || height <= 0 || !knife.known())
        return;
    const double pitch = rowPitch > 0.0 ? rowPitch : knife.reach;
    static EnvelopeMemo memo;
    if (memo.recall(map, radius, pitch, knife, out))
        return;

    const EnvelopeTables t = envelopeTables(map, radius, pitch, knife);

    // The angles round the axis, out to a quarter turn.
    RowWalk::Angles angles;
    const double step = Math::kTwoPi / double(width);
    angles.quarter = std::min(width / 2, int(std::ceil(Math::kPi / 2.0 / step)));
    const auto angleCount = std::size_t(angles.quarter) + 1;
    angles.cosines.resize(angleCount);
    angles.sines.resize(angleCount);
    angles.ballFall.resize(angleCount);
    angles.ballPeak.resize(angleCount);
    for (int m = 0; m <= angles.quarter; ++m) {
        const double c = std::cos(m * step), s = std::fabs(std::sin(m * step));
        const double k = s * s / (2.0 * knife.reach);
        angles.cosines[std::size_t(m)] = c;
        angles.sines[std::size_t(m)] = s;
        angles.ballFall[std::size_t(m)] = k;
        angles.ballPeak[std::size_t(m)] = c / (2.0 * k);
    }

    const AngleDemand demand(knife, angles.cosines, angles.sines, t.window, pitch);

    // No material under the cutter: the cell keeps its own depth, and a
    // ray that met the part only past the axis stops the tip on it.
    const auto stopOnTheAxis = [&](std::size_t at) {
        const float z = map.data[at].z;
        if (std::isfinite(z) && z <= kMissDepth && double(z) > radius)
            out.data[at].z = float(radius);
    };

#pragma omp parallel for schedule(dynamic, 4)
    for (int j = 0; j < height; ++j) {
        const std::size_t row = std::size_t(j) * std::size_t(width);
        if (t.rowFarthest[std::size_t(j)] == kNone) {
            // No material under any cutter on this row.
            for (int i = 0; i < width; ++i)
                stopOnTheAxis(row + std::size_t(i));
            continue;
        }
        RowWalk walk(t, knife, angles, demand, width, height, j, pitch);
        for (int i = 0; i < width; ++i) {
            const std::size_t at = row + std::size_t(i);
            const double best = walk.cell(i);
            if (best == kNone) {
                stopOnTheAxis(at);
                continue;
            }
            out.data[at].z = float(radius - std::max(best, 0.0));
        }
    }
    memo.keep(map, radius, pitch, knife, out);
}

} // namespace fbvh
