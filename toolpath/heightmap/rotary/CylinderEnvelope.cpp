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
// Every cell first takes its own column's demand; a neighbouring column is
// read row by row only where a bound on what it can demand (its farthest
// material on the cutter's middle row) passes the answer so far and that
// material does not already lie on the middle row, and the walk round the
// axis stops where no column at that angle can pass it.
#include "toolpath/heightmap/rotary/CylinderEnvelope.h"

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

// The most a ray's material at angle phi (cos c, |sin| s > 0), out to
// radius S, demands of the tip's radius, at axial offset u (|u| < reach).
double demand(const KnifeProfile& knife, double S, double c, double s, double u)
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
    std::vector<double> rise;
    std::vector<int> offsets;
    for (int d = -t.window; d <= t.window; ++d)
        if (std::fabs(d * pitch) < knife.reach) {
            offsets.push_back(d);
            rise.push_back(knife.height(std::fabs(d * pitch)));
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
#pragma omp parallel for schedule(static)
    for (int j = 0; j < height; ++j) {
        double top = kNone, topOwn = kNone;
        for (int i = 0; i < width; ++i) {
            double best = kNone, far = kNone, offset = 0.0;
            for (std::size_t n = 0; n < offsets.size(); ++n) {
                const int l = j + offsets[n];
                if (l < 0 || l >= height)
                    continue;
                const double S = t.reachOut[std::size_t(l) * std::size_t(width) + std::size_t(i)];
                if (S == kNone)
                    continue;
                best = std::max(best, S + rise[n]);
                const double u = std::fabs(offsets[n] * pitch);
                if (S > far || (S == far && u < offset)) {
                    far = S;
                    offset = u;
                }
            }
            const std::size_t at = std::size_t(j) * std::size_t(width) + std::size_t(i);
            t.own[at] = best;
            t.farthest[at] = far;
            t.across[at] = offset;
            top = std::max(top, far);
            topOwn = std::max(topOwn, best);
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

    return t;
}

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

    const EnvelopeTables t = envelopeTables(map, radius, pitch, knife);
    const std::vector<double>& reachOut = t.reachOut;
    const std::vector<double>& own = t.own;
    const std::vector<double>& farthest = t.farthest;
    const std::vector<double>& across = t.across;
    const std::vector<double>& blockFarthest = t.blockFarthest;
    const int window = t.window, blocks = t.blocks;

    // A sample's demand at an angle is at most its own column's turned:
    // c (S + height(u)) + (1 - c) height(u), and height(u) <= highest.
    const double highest = knife.height(0.0);
    const auto turned = [highest](double c, double ownDemand) {
        return c * ownDemand + (1.0 - c) * highest;
    };

    // The angles round the axis, out to a quarter turn.
    const double step = Math::kTwoPi / double(width);
    const int quarter = std::min(width / 2, int(std::ceil(Math::kPi / 2.0 / step)));
    std::vector<double> cosines(std::size_t(quarter) + 1), sines(std::size_t(quarter) + 1);
    for (int m = 0; m <= quarter; ++m) {
        cosines[std::size_t(m)] = std::cos(m * step);
        sines[std::size_t(m)] = std::fabs(std::sin(m * step));
    }

    // No material under the cutter: the cell keeps its own depth, and a
    // ray that met the part only past the axis stops the tip on it.
    const auto stopOnTheAxis = [&](std::size_t at) {
        const float z = map.data[at].z;
        if (std::isfinite(z) && z <= kMissDepth && double(z) > radius)
            out.data[at].z = float(radius);
    };

#pragma omp parallel for schedule(dynamic, 4)
    for (int j = 0; j < height; ++j) {
        const double rowTop = t.rowFarthest[std::size_t(j)];
        if (rowTop == kNone) {
            // No material under any cutter on this row.
            for (int i = 0; i < width; ++i)
                stopOnTheAxis(std::size_t(j) * std::size_t(width) + std::size_t(i));
            continue;
        }
        const double rowOwnTop = std::max(t.rowOwn[std::size_t(j)], highest);
        const std::size_t row = std::size_t(j) * std::size_t(width);
        for (int i = 0; i < width; ++i) {
            const std::size_t at = row + std::size_t(i);
            double best = own[at];
            for (int m = 1; m <= quarter; ++m) {
                const double c = cosines[std::size_t(m)], s = sines[std::size_t(m)];
                if (c <= 0.0 || s <= 0.0)
                    break;
                // No column at this angle or beyond demands more.
                if (std::min(demand(knife, rowTop, c, s, 0.0), turned(c, rowOwnTop)) <= best)
                    break;
                for (const int side : {i + m, i - m}) {
                    if (m * 2 == width && side != i + m)
                        continue; // the opposite column once
                    const std::size_t k = row + std::size_t(((side % width) + width) % width);
                    const double far = farthest[k];
                    if (far == kNone)
                        continue;
                    const double upper = std::min(demand(knife, far, c, s, 0.0), turned(c, own[k]));
                    if (upper <= best)
                        continue;
                    const double lower = demand(knife, far, c, s, across[k]);
                    best = std::max(best, lower);
                    if (across[k] == 0.0 || upper <= best)
                        continue;
                    // Row by row, a block of rows only where its farthest
                    // material at its nearest row passes.
                    const std::size_t column = k - row;
                    for (int b = (j - window) / kBlock; b <= (j + window) / kBlock; ++b) {
                        if (b < 0 || b >= blocks)
                            continue;
                        const double blockFar =
                            blockFarthest[std::size_t(b) * std::size_t(width) + column];
                        if (blockFar == kNone)
                            continue;
                        const int first = std::max(b * kBlock, j - window);
                        const int last =
                            std::min({b * kBlock + kBlock - 1, j + window, height - 1});
                        const int nearest = std::clamp(j, first, last);
                        const double u = std::fabs(double(nearest - j) * pitch);
                        if (first > last || u >= knife.reach ||
                            demand(knife, blockFar, c, s, u) <= best)
                            continue;
                        for (int l = first; l <= last; ++l) {
                            const double v = double(l - j) * pitch;
                            const double S = reachOut[std::size_t(l) * std::size_t(width) + column];
                            if (S == kNone || std::fabs(v) >= knife.reach)
                                continue;
                            best = std::max(best, demand(knife, S, c, s, v));
                        }
                    }
                }
            }
            if (best == kNone) {
                stopOnTheAxis(at);
                continue;
            }
            out.data[at].z = float(radius - std::max(best, 0.0));
        }
    }
}

} // namespace fbvh
