/*
 * Turns thread shapes into a toolpath: helix points are gathered into radial layers, layers into
 * passes, and passes into vertices marked rapid or cut. Both layer builders take their helix from
 * helixPoints and return a HoleLayers, which appendHolePasses joins to a pass list shared by the
 * holes. threadPassVertices reads the move kind from a point's place in that list and from its
 * height, so it needs the finished list with its one-point passes at the ends. checkHelixSize
 * reports an oversized helix by throwing, while helixPoints just returns no points.
 */
#include "toolpath/special/ThreadPasses.h"

#include "toolpath/special/ThreadFit.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace SpecialPaths {

namespace {

// Whole turns T and the remaining rise f of the helix.
struct HelixTurns
{
    double turns = 0.0; // whole turns, truncated toward zero
    double rest = 0.0;  // rise of the part turn
};

// Divides by the pitch, so hasHelix must hold first. A span of 5 at pitch 2 is 2.5 turns: 2 whole
// turns and a rest of 1, which closingSweepDegrees turns into 180 degrees.
HelixTurns helixTurns(const ThreadShape& shape)
{
    HelixTurns t;
    const float span = shape.endDepth - shape.startDepth;
    const double exact = static_cast<double>(span) / shape.pitch;
    t.turns = std::trunc(exact);
    t.rest = (exact - t.turns) * shape.pitch;
    return t;
}

bool hasHelix(const ThreadShape& shape)
{
    return shape.pitch > 0.0 && std::isfinite(shape.pitch);
}

// The part turn's share of a revolution, in degrees, and its one-degree
// steps (at least one).
double closingSweepDegrees(const ThreadShape& shape)
{
    return 360.0 * helixTurns(shape).rest / shape.pitch;
}

int closingSteps(const ThreadShape& shape)
{
    // Rounding up keeps a step from exceeding one degree, and the minimum of one keeps the
    // division by the step count in helixPoints defined.
    return std::max(1, static_cast<int>(std::ceil(closingSweepDegrees(shape))));
}

glm::vec3 at(double x, double y, double z)
{
    return glm::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

} // namespace

double helixPointCount(const ThreadShape& shape)
{
    if (!hasHelix(shape))
        return 0.0;
    const HelixTurns t = helixTurns(shape);
    if (!std::isfinite(t.turns) || t.turns < 0.0)
        return 0.0;
    // Both ends of each stretch are counted, so the joint between whole turns and part turn counts
    // twice: 2.5 turns give 721 + 181 = 902 points. This must match the loops in helixPoints,
    // which reserves by it.
    return 360.0 * t.turns + 1.0 + (t.rest > 0.0 ? closingSteps(shape) + 1.0 : 0.0);
}

void checkHelixSize(const ThreadShape& shape)
{
    // Without a pitch there is no helix to measure, and the zero turns pass the check. Infinite
    // turns need their own test because helixPointCount answers 0 for them.
    const HelixTurns t = hasHelix(shape) ? helixTurns(shape) : HelixTurns{};
    if (!std::isfinite(t.turns) || helixPointCount(shape) > kMaxHelixPoints)
        throw std::invalid_argument("The thread pitch is too small for the thread depth.");
}

ThreadPass helixPoints(double cx, double cy, double radius, const ThreadShape& shape)
{
    ThreadPass points;
    if (!hasHelix(shape))
        return points;
    const HelixTurns t = helixTurns(shape);
    if (!(t.turns >= 0.0) || helixPointCount(shape) > kMaxHelixPoints)
        return points;
    // Only the angle changes sign; the height climbs from -de either way, which is what makes the
    // helix left-handed.
    const double sense = shape.leftHand ? -1.0 : 1.0;
    const double de = shape.endDepth;
    const long whole = static_cast<long>(360.0 * t.turns);
    points.reserve(static_cast<size_t>(helixPointCount(shape)));
    // The upper bound is included, so the last whole turn closes at angle 0, where the part turn
    // starts. A thread of zero depth yields a single point at -de.
    for (long l = 0; l <= whole; ++l) {
        const double a = sense * (static_cast<double>(l) * Math::kPi) / 180.0;
        points.push_back(at(cx + radius * std::cos(a), cy + radius * std::sin(a),
                            (shape.pitch / 360.0) * static_cast<double>(l) - de));
    }
    if (t.rest > 0.0) {
        // The part turn keeps the pitch: it climbs the rest of the depth
        // over the matching share of a revolution and ends at -ds. A full
        // revolution at a smaller rise would leave the flank and recut the
        // top turn of the thread.
        const double sweep = closingSweepDegrees(shape);
        const int steps = closingSteps(shape);
        for (int m = 0; m <= steps; ++m) {
            // The steps are equal: a sweep of 90.5 degrees becomes 91 steps of about 0.9945
            // degrees, ending exactly on the sweep.
            const double degrees = sweep * m / steps;
            const double a = sense * (degrees * Math::kPi) / 180.0;
            points.push_back(at(cx + radius * std::cos(a), cy + radius * std::sin(a),
                                (shape.pitch * t.turns - de) + degrees * (shape.pitch / 360.0)));
        }
    }
    return points;
}

HoleLayers innerHoleLayers(double cx, double cy, const ThreadShape& shape)
{
    HoleLayers hole;
    // For a nominal diameter of 10, a tool radius of 3 and no allowance the final radius is 2, so
    // two layers run at radii 1 and 2. A positive offsetXY makes the thread shallower.
    const double finalRadius = shape.nominalDiameter / 2.0 - shape.toolRadius - shape.offsetXY;
    if (finalRadius < 0.0)
        return hole;
    hole.cut = true;
    hole.approach = at(cx, cy, shape.startZ);
    const int n = shape.layers;
    for (int k = 1; k <= n; ++k) {
        ThreadPass layer;
        layer.push_back(at(cx, cy, -static_cast<double>(shape.endDepth)));
        const ThreadPass helix = helixPoints(cx, cy, k * finalRadius / n, shape);
        layer.insert(layer.end(), helix.begin(), helix.end());
        layer.push_back(at(cx, cy, -static_cast<double>(shape.startDepth)));
        // Ending each layer above the centre lets the next one, or the repeat, begin with a
        // straight plunge.
        layer.push_back(at(cx, cy, shape.startZ));
        hole.layers.insert(hole.layers.end(), layer.begin(), layer.end());
        if (k == n)
            hole.repeat = layer;
    }
    return hole;
}

HoleLayers outerHoleLayers(double cx, double cy, double rc, const ThreadShape& shape)
{
    HoleLayers hole;
    const double startRadius = rc + shape.toolRadius;
    const double finalRadius = threadMinorDiameter(shape.nominalDiameter, shape.pitch) / 2.0 +
                               shape.toolRadius + shape.offsetXY;
    // The layers work inwards from the boss surface. With rc 5, tool radius 3 and a minor diameter
    // of 8 the start radius is 8 and the final one 7, so two layers run at 7.5 and 7.
    if (finalRadius > startRadius)
        return hole;
    hole.cut = true;
    const double sx = cx + startRadius;
    const double ds = shape.startDepth, de = shape.endDepth;
    hole.approach = at(sx, cy, shape.startZ);
    hole.layers.push_back(at(sx, cy, -de));
    const int n = shape.layers;
    for (int k = 1; k <= n; ++k) {
        const ThreadPass helix =
            helixPoints(cx, cy, startRadius + k * (finalRadius - startRadius) / n, shape);
        hole.layers.insert(hole.layers.end(), helix.begin(), helix.end());
        if (k < n) {
            // The tool returns to the start radius before going down again, so the descent stays
            // outside the thread just cut.
            hole.layers.push_back(at(sx, cy, -ds));
            hole.layers.push_back(at(sx, cy, -de));
            continue;
        }
        // Without a helix (no pitch) the retract rises where the tool is.
        const glm::vec3 last = hole.layers.back();
        const glm::vec3 retract(last.x, last.y, shape.startZ);
        hole.layers.push_back(retract);
        // The retract may stand anywhere round the boss, since a part turn ends at its own angle;
        // the repeat therefore goes back over the approach point before it descends.
        hole.repeat = {hole.approach, at(sx, cy, -ds), at(sx, cy, -de)};
        hole.repeat.insert(hole.repeat.end(), helix.begin(), helix.end());
        hole.repeat.push_back(retract);
    }
    return hole;
}

void appendHolePasses(std::vector<ThreadPass>& passes, const HoleLayers& hole, bool first,
                      bool last, bool repeat, float startZ)
{
    if (!hole.cut)
        return;
    ThreadPass main{hole.approach};
    main.insert(main.end(), hole.layers.begin(), hole.layers.end());
    if (repeat)
        main.insert(main.end(), hole.repeat.begin(), hole.repeat.end());
    if (first)
        passes.push_back({hole.approach});
    passes.push_back(main);
    // Taken from the end of the main pass, repeat included, so the retract is straight up even
    // where an outer thread ends away from its approach point.
    if (last)
        passes.push_back({glm::vec3(main.back().x, main.back().y, startZ)});
}

float round2f(float value)
{
    return std::round(value * 100.0f) / 100.0f;
}

void cleanThreadPasses(std::vector<ThreadPass>& passes)
{
    for (ThreadPass& pass : passes) {
        if (pass.size() < 2)
            continue;
        ThreadPass kept{pass.front()};
        kept.reserve(pass.size());
        for (size_t i = 1; i < pass.size(); ++i) {
            const glm::vec3& a = pass[i - 1];
            const glm::vec3& b = pass[i];
            // Comparing with the previous point, kept or not, is enough: dropped points share the
            // rounded values of the one kept before them. So 1.001 and 1.004 merge, while 1.004
            // and 1.006 both stay. Kept points are not rounded, which preserves the exact heights
            // threadPassVertices looks for.
            const bool same = round2f(a.x) == round2f(b.x) && round2f(a.y) == round2f(b.y) &&
                              round2f(a.z) == round2f(b.z);
            if (!same)
                kept.push_back(b);
        }
        pass = std::move(kept);
    }
}

std::vector<PathVertex> threadPassVertices(const std::vector<ThreadPass>& passes, float startZ,
                                           bool innerKinds)
{
    std::vector<PathVertex> out;
    const size_t count = passes.size();
    for (size_t i = 0; i < count; ++i) {
        const bool firstPass = i == 0;
        const bool lastPass = i + 1 == count;
        for (size_t j = 0; j < passes[i].size(); ++j) {
            const glm::vec3& p = passes[i][j];
            // Exact equality works because the builders carry the float start height through
            // double and back unchanged; startZ must be the same value they were given.
            const bool atStartZ = p.z == startZ;
            bool rapid = false;
            if (innerKinds)
                rapid = firstPass || (!lastPass && atStartZ);
            else
                rapid = j == 0 || (!firstPass && !lastPass && atStartZ);
            PathVertex v;
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
            v.moveKind = rapid ? PathVertex::kRapid : PathVertex::kCut;
            out.push_back(v);
        }
    }
    return out;
}

std::vector<size_t> nearestNeighbourOrder(const std::vector<glm::vec3>& points,
                                          const glm::vec3& start)
{
    std::vector<size_t> order;
    std::vector<bool> taken(points.size(), false);
    glm::vec3 current = start;
    for (size_t round = 0; round < points.size(); ++round) {
        // Also a limit: a point whose squared distance is not below this, about 316,000 units
        // away, is left to the fallback.
        float best = 99999999999.0f;
        size_t chosen = points.size();
        for (size_t k = 0; k < points.size(); ++k) {
            if (taken[k])
                continue;
            const glm::vec3 d = points[k] - current;
            const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
            if (squared < best) {
                best = squared;
                chosen = k;
            }
        }
        // A point at NaN or beyond float range is never nearer: take the
        // first left so that every point is visited once.
        if (chosen == points.size()) {
            for (size_t k = 0; k < points.size() && chosen == points.size(); ++k)
                if (!taken[k])
                    chosen = k;
        }
        taken[chosen] = true;
        order.push_back(chosen);
        // Once a point at NaN is current, every later distance is NaN too, and the remaining
        // points follow in index order.
        current = points[chosen];
    }
    return order;
}

} // namespace SpecialPaths
