// What the verdict leaves standing beside walls, over seeded plates with
// one convex opening each: a blind rectangular pocket with sharp corners,
// or a round, a D or a hexagonal bore through the plate, turned at random,
// cut by one ball or flat cutter. The material is written without the
// replay: what the best program makes with that cutter, the lowest its
// edge can pass over each place from stands that keep it inside the
// opening (found here from the opening's own shape, eroded by the cutter's
// radius, not from the part's triangles).
//
// - The best program gets no region, at the walls and in the corners.
// - A fin of stock left 0.12 to 0.2 mm off a wall, the full depth of the
//   opening, is named where it stands at least 0.17 mm off: nearer than the
//   tolerance (0.1 mm) is within it; between the two, a region names it
//   only where a stand of the envelope's lattice (a twentieth of a
//   millimetre apart) finds it.
// - In a through bore cut by a flat, a fillet left along the walls' foot
//   is named, but not as a web: the bore's middle is cut through and the
//   fillet joins nothing. A layer left over the whole bore is a web.
#include "simulation/CutterProfile.h"
#include "simulation/HeightGrid.h"
#include "simulation/JobVerdict.h"
#include "simulation/StandingRegions.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSide = 30.0;    // the stock's footprint, from the origin
constexpr double kPlate = 8.0;    // the plate's thickness: top Z0, foot Z-8
constexpr double kNearest = 0.17; // a fin that far off a wall is always named

// An opening: within every half-plane (n . x >= b, n of unit length) and,
// with a radius, within the circle.
struct Opening
{
    std::vector<glm::dvec2> normals;
    std::vector<double> offsets;
    glm::dvec2 centre{0.0};
    double radius = 0.0; // 0: no circle
    double floor = -kPlate;
    std::vector<glm::dvec2> outline; // counter-clockwise, for the mesh
    std::string name;

    // How far inside x lies from the nearest wall (negative outside).
    double inside(const glm::dvec2& x) const
    {
        double least = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < normals.size(); ++k)
            least = std::min(least, glm::dot(normals[k], x) - offsets[k]);
        if (radius > 0.0)
            least = std::min(least, radius - glm::length(x - centre));
        return least;
    }
};

// The stands of a cutter of radius r inside the opening (the opening
// eroded by r), and the distance from a point to them: the nearest point
// of a convex set lies on one of its faces or is one of its corners.
double distanceToStands(const Opening& o, double r, const glm::dvec2& x)
{
    const auto within = [&](const glm::dvec2& p) { return o.inside(p) >= r - 1e-9; };
    if (within(x))
        return 0.0;
    std::vector<glm::dvec2> candidates;
    const double rho = o.radius - r;
    for (std::size_t k = 0; k < o.normals.size(); ++k) {
        const glm::dvec2 n = o.normals[k];
        const double b = o.offsets[k] + r;
        candidates.push_back(x - n * (glm::dot(n, x) - b));
        for (std::size_t j = k + 1; j < o.normals.size(); ++j) {
            const glm::dvec2 m = o.normals[j];
            const double c = o.offsets[j] + r;
            const double det = n.x * m.y - n.y * m.x;
            if (std::fabs(det) > 1e-12)
                candidates.push_back({(b * m.y - c * n.y) / det, (n.x * c - m.x * b) / det});
        }
        if (o.radius > 0.0) {
            // Where the line meets the circle.
            const glm::dvec2 foot = o.centre - n * (glm::dot(n, o.centre) - b);
            const double h2 = rho * rho - glm::dot(foot - o.centre, foot - o.centre);
            if (h2 >= 0.0) {
                const glm::dvec2 t(-n.y, n.x);
                candidates.push_back(foot + t * std::sqrt(h2));
                candidates.push_back(foot - t * std::sqrt(h2));
            }
        }
    }
    if (o.radius > 0.0) {
        const glm::dvec2 away = x - o.centre;
        const double length = glm::length(away);
        if (length > 0.0)
            candidates.push_back(o.centre + away * (rho / length));
    }
    double nearest = std::numeric_limits<double>::infinity();
    for (const glm::dvec2& p : candidates)
        if (within(p))
            nearest = std::min(nearest, glm::length(p - x));
    return nearest;
}

void addHalfPlanes(Opening& o)
{
    for (std::size_t k = 0; k < o.outline.size(); ++k) {
        const glm::dvec2 a = o.outline[k], b = o.outline[(k + 1) % o.outline.size()];
        const glm::dvec2 along = glm::normalize(b - a);
        const glm::dvec2 n(-along.y, along.x); // inward for a counter-clockwise outline
        o.normals.push_back(n);
        o.offsets.push_back(glm::dot(n, a));
    }
}

std::vector<glm::dvec2> circle(const glm::dvec2& centre, double radius)
{
    std::vector<glm::dvec2> points;
    for (int k = 0; k < 720; ++k) {
        const double a = 2.0 * kPi * k / 720.0;
        points.push_back(centre + radius * glm::dvec2(std::cos(a), std::sin(a)));
    }
    return points;
}

// An opening of kind 0 (a pocket), 1 (a round bore), 2 (a D-bore) or 3
// (a hexagonal bore).
Opening opening(std::uint32_t kind, std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto between = [&](double a, double b) { return a + (b - a) * unit(random); };
    Opening o;
    // Drawn one statement each: a constructor's arguments are evaluated in
    // an order each compiler chooses, and the plate must be the same plate.
    const double dy = between(-2.0, 2.0);
    const double dx = between(-2.0, 2.0);
    o.centre = glm::dvec2(kSide / 2.0 + dx, kSide / 2.0 + dy);
    const double turn = between(0.0, kPi / 2.0);
    const auto turned = [&](double x, double y) {
        return o.centre + glm::dvec2(x * std::cos(turn) - y * std::sin(turn),
                                     x * std::sin(turn) + y * std::cos(turn));
    };
    switch (kind % 4) {
    case 0: { // a blind pocket with sharp corners
        const double w = between(8.0, 14.0) / 2.0, h = between(8.0, 14.0) / 2.0;
        o.outline = {turned(-w, -h), turned(w, -h), turned(w, h), turned(-w, h)};
        o.floor = -between(2.5, 5.0);
        addHalfPlanes(o);
        o.name = "pocket";
        break;
    }
    case 1: // a round bore
        o.radius = between(4.0, 7.0);
        o.outline = circle(o.centre, o.radius);
        o.name = "round bore";
        break;
    case 2: { // a D-bore: the circle cut by a chord
        o.radius = between(4.0, 7.0);
        const glm::dvec2 n(std::cos(turn), std::sin(turn));
        const double chord = o.radius * between(0.4, 0.7);
        o.normals.push_back(n);
        o.offsets.push_back(glm::dot(n, o.centre) - chord);
        for (const glm::dvec2& p : circle(o.centre, o.radius)) {
            const glm::dvec2 onChord = p - n * (glm::dot(n, p - o.centre) + chord);
            o.outline.push_back(glm::dot(n, p - o.centre) >= -chord ? p : onChord);
        }
        o.name = "D-bore";
        break;
    }
    default: { // a hexagonal bore
        const double across = between(10.0, 14.0);
        const double corner = across / std::sqrt(3.0);
        for (int k = 0; k < 6; ++k)
            o.outline.push_back(
                turned(corner * std::cos(k * kPi / 3.0), corner * std::sin(k * kPi / 3.0)));
        addHalfPlanes(o);
        o.name = "hex bore";
        break;
    }
    }
    return o;
}

// The plate as triangles: its top round the opening (each outline point
// joined to where the ray from the opening's centre through it meets the
// plate's edge), the opening's walls, a pocket's floor and the plate's
// foot, round a bore as its top is.
std::vector<glm::dvec3> plateCorners(const Opening& o)
{
    std::vector<glm::dvec3> out;
    const auto triangle = [&](const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
        out.insert(out.end(), {a, b, c});
    };
    const auto edgeHit = [&](const glm::dvec2& p) {
        const glm::dvec2 d = p - o.centre;
        double t = std::numeric_limits<double>::infinity();
        if (d.x > 0.0)
            t = std::min(t, (kSide - o.centre.x) / d.x);
        if (d.x < 0.0)
            t = std::min(t, -o.centre.x / d.x);
        if (d.y > 0.0)
            t = std::min(t, (kSide - o.centre.y) / d.y);
        if (d.y < 0.0)
            t = std::min(t, -o.centre.y / d.y);
        return o.centre + d * t;
    };
    const glm::dvec2 squareCorners[4] = {{0.0, 0.0}, {kSide, 0.0}, {kSide, kSide}, {0.0, kSide}};
    const auto angleOf = [&](const glm::dvec2& p) {
        return std::atan2(p.y - o.centre.y, p.x - o.centre.x);
    };
    const std::size_t n = o.outline.size();
    for (std::size_t k = 0; k < n; ++k) {
        const glm::dvec2 p = o.outline[k], q = o.outline[(k + 1) % n];
        const glm::dvec2 hp = edgeHit(p), hq = edgeHit(q);
        for (const double z : {0.0, -kPlate}) {
            if (z < 0.0 && o.floor > -kPlate)
                break;
            triangle({p, z}, {q, z}, {hq, z});
            triangle({p, z}, {hq, z}, {hp, z});
            double from = angleOf(p), to = angleOf(q);
            if (to < from)
                to += 2.0 * kPi;
            glm::dvec2 last = hp;
            for (int turn = 0; turn < 2; ++turn)
                for (const glm::dvec2& corner : squareCorners) {
                    const double a = angleOf(corner) + 2.0 * kPi * turn;
                    if (a > from && a < to) {
                        triangle({last, z}, {corner, z}, {hq, z});
                        last = corner;
                    }
                }
        }
        triangle({p, 0.0}, {q, 0.0}, {q, o.floor});
        triangle({p, 0.0}, {q, o.floor}, {p, o.floor});
        if (o.floor > -kPlate)
            triangle({o.centre, o.floor}, {p, o.floor}, {q, o.floor});
    }
    if (o.floor > -kPlate) {
        triangle({0.0, 0.0, -kPlate}, {kSide, 0.0, -kPlate}, {kSide, kSide, -kPlate});
        triangle({0.0, 0.0, -kPlate}, {kSide, kSide, -kPlate}, {0.0, kSide, -kPlate});
    }
    return out;
}

tridexel::MillingTool cutter(std::uint32_t seed)
{
    tridexel::MillingTool tool;
    const bool ball = (seed / 4) % 2 == 0;
    tool.kind = ball ? 0 : 1;
    tool.radius = ball ? ((seed / 8) % 2 ? 1.5 : 1.0) : ((seed / 8) % 2 ? 2.0 : 1.5875);
    tool.tipRadius = tool.radius;
    tool.fluteLength = 20.0;
    tool.shoulderLength = 20.0;
    return tool;
}

struct Plate
{
    Opening opening;
    std::vector<glm::dvec3> corners;
    verdict::CutterProfile profile;
    verdict::ReplayGrids grids;
    verdict::StandingRule rule;
    std::string where;
};

Plate plate(std::uint32_t seed, std::uint32_t kind, const tridexel::MillingTool& tool)
{
    std::mt19937 random(seed);
    Opening o = opening(kind, random);
    Plate p{o, plateCorners(o), verdict::CutterProfile(tool), {}, {}, {}};
    verdict::GridLayout& grid = p.grids.grid;
    grid.cell = verdict::replayCell(0.0, tool.radius, kSide, kSide);
    grid.columns = grid.rows = int(std::ceil(kSide / grid.cell));
    p.grids.part = verdict::topHeights(grid, p.corners);
    for (double& top : p.grids.part)
        top = std::min(top, 0.0);
    // The best program: over the opening, the lowest its edge passes from
    // a stand inside it, the stock's top where it reaches nowhere.
    p.grids.material = p.grids.part;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const glm::dvec2 x = grid.centre(c, r);
            double& material = p.grids.material[grid.index(c, r)];
            if (o.inside(x) <= 0.0 || material >= 0.0)
                continue;
            const double d = distanceToStands(o, tool.radius, x);
            material = std::min(0.0, o.floor + p.profile.cutBottom(d));
        }
    p.rule.stockTop = 0.0;
    p.rule.floor = -kPlate;
    p.rule.band = 2.0 * p.profile.cuttingRadius();
    std::ostringstream where;
    where << "seed " << seed << ": " << o.name << " at (" << o.centre.x << ", " << o.centre.y
          << "), " << (tool.kind == 0 ? "ball" : "flat") << " R" << tool.radius << ", cell "
          << grid.cell;
    p.where = where.str();
    return p;
}

Plate plate(std::uint32_t seed)
{
    return plate(seed, seed % 4, cutter(seed));
}

std::vector<verdict::Region> regionsOf(const Plate& p)
{
    return verdict::standingRegions(p.grids, p.corners, {{p.profile, 0, 0.0, {0}}}, p.rule);
}

// A wall's point away from every corner, and its inward normal.
void wallPoint(const Opening& o, std::mt19937& random, glm::dvec2& at, glm::dvec2& inward)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    if (o.radius > 0.0) {
        // On the arc, opposite a D-bore's chord.
        double a = 2.0 * kPi * unit(random);
        if (!o.normals.empty())
            a = std::atan2(o.normals[0].y, o.normals[0].x) + kPi * (0.4 * unit(random) - 0.2);
        inward = -glm::dvec2(std::cos(a), std::sin(a));
        at = o.centre - inward * o.radius;
        return;
    }
    const std::size_t k = std::size_t(random() % o.outline.size());
    const glm::dvec2 a = o.outline[k], b = o.outline[(k + 1) % o.outline.size()];
    at = a + (b - a) * (0.4 + 0.2 * unit(random));
    inward = o.normals[k];
}

class VerdictNearWalls : public ::testing::TestWithParam<std::uint32_t>
{
};

TEST_P(VerdictNearWalls, TheBestProgramIsGreenAndAFinOffAWallIsNamed)
{
    Plate p = plate(GetParam());
    const std::vector<verdict::Region> best = regionsOf(p);
    for (const verdict::Region& region : best)
        ADD_FAILURE() << p.where << ": the best program has a region at X" << region.at.x << " Y"
                      << region.at.y << ", " << region.height << " high";

    // A fin two millimetres along a wall, longer where no cell's centre of
    // those two millimetres stands far enough off the wall to be named.
    std::mt19937 random(GetParam() * 7919u + 1u);
    glm::dvec2 at, inward;
    wallPoint(p.opening, random, at, inward);
    const glm::dvec2 along(-inward.y, inward.x);
    const verdict::GridLayout& grid = p.grids.grid;
    std::vector<glm::dvec2> named; // the fin's cells that must be named
    for (double half = 1.0; named.empty() && half <= 3.0; half += 0.5)
        for (int r = 0; r < grid.rows; ++r)
            for (int c = 0; c < grid.columns; ++c) {
                const glm::dvec2 x = grid.centre(c, r);
                const double off = p.opening.inside(x);
                if (off < 0.12 || off > 0.2 || std::fabs(glm::dot(x - at, along)) > half ||
                    glm::dot(x - at, inward) > 1.0)
                    continue;
                p.grids.material[grid.index(c, r)] = 0.0;
                if (off >= kNearest)
                    named.push_back(x);
            }
    ASSERT_FALSE(named.empty()) << p.where;
    const std::vector<verdict::Region> fin = regionsOf(p);
    for (const glm::dvec2& x : named) {
        const bool covered = std::any_of(fin.begin(), fin.end(), [&](const verdict::Region& r) {
            return x.x >= r.low.x && x.x <= r.high.x && x.y >= r.low.y && x.y <= r.high.y;
        });
        EXPECT_TRUE(covered) << p.where << ": the fin at X" << x.x << " Y" << x.y << ", "
                             << p.opening.inside(x) << " off the wall, is not named";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, VerdictNearWalls,
                         ::testing::Range(std::uint32_t(1), std::uint32_t(17)));

// A through bore of any kind, turned at random, cut by a flat to the
// plate's foot. A fillet left along its walls' foot (a ball's radius of a
// fifth to a half of the plate's thickness, the bore's middle cut through)
// is named as material the flat could have cut, never as a web; a layer
// left over the whole bore closes it and is a web.
TEST_P(VerdictNearWalls, AFilletAtAThroughBoresFootIsNoWebALayerAcrossItIs)
{
    const std::uint32_t seed = GetParam();
    std::mt19937 random(seed * 104729u + 3u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    tridexel::MillingTool flat;
    flat.kind = 1;
    flat.radius = flat.tipRadius = 1.5 + unit(random);
    flat.fluteLength = flat.shoulderLength = 20.0;
    const Plate cut = plate(seed, 1 + seed % 3, flat);
    const verdict::GridLayout& grid = cut.grids.grid;
    const Opening& o = cut.opening;
    const double floor = -kPlate;

    Plate filleted = cut;
    const double round = kPlate * (0.2 + 0.3 * unit(random));
    std::vector<glm::dvec2> named; // the fillet's cells that must be named
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const glm::dvec2 x = grid.centre(c, r);
            const double off = o.inside(x);
            if (off <= 0.0 || off >= round)
                continue;
            double& material = filleted.grids.material[grid.index(c, r)];
            const double fillet =
                floor + round - std::sqrt(round * round - (round - off) * (round - off));
            if (fillet <= material)
                continue;
            material = fillet;
            if (off >= kNearest && fillet - floor > 0.3 &&
                distanceToStands(o, flat.radius + 0.1, x) <= flat.radius - 0.05)
                named.push_back(x);
        }
    ASSERT_FALSE(named.empty()) << cut.where;
    const std::vector<verdict::Region> fillets = regionsOf(filleted);
    for (const verdict::Region& region : fillets)
        EXPECT_NE(region.reason, verdict::Reason::Web)
            << cut.where << ", a fillet R" << round << ": named a web at X" << region.at.x << " Y"
            << region.at.y << ", " << region.height << " high";
    for (const glm::dvec2& x : named) {
        const bool covered =
            std::any_of(fillets.begin(), fillets.end(), [&](const verdict::Region& r) {
                return x.x >= r.low.x && x.x <= r.high.x && x.y >= r.low.y && x.y <= r.high.y;
            });
        EXPECT_TRUE(covered) << cut.where << ", a fillet R" << round << ": X" << x.x << " Y" << x.y
                             << " is not named";
    }

    Plate closed = cut;
    const double layer = 0.3 + 2.0 * unit(random);
    for (double& material : closed.grids.material)
        if (material < floor + layer)
            material = floor + layer;
    const std::vector<verdict::Region> webs = regionsOf(closed);
    ASSERT_FALSE(webs.empty()) << cut.where << ", a layer " << layer << " thick";
    for (const verdict::Region& region : webs)
        EXPECT_EQ(region.reason, verdict::Reason::Web)
            << cut.where << ", a layer " << layer << " thick: at X" << region.at.x << " Y"
            << region.at.y << ", " << region.height << " high";
}

} // namespace
