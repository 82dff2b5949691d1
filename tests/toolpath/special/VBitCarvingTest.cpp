// V-bit carving over seeded families of shapes (strokes of several widths,
// rounded rectangles, letters with counters): no pass below the stock's
// bottom, the cone inside the shape's edge everywhere, and every shape
// carved as deep as its width and the bit's angle give, up to the stock's
// bottom or the Max Depth.

#include "tests/toolpath/special/SpecialScene.h"

#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "toolpath/special/VPathGenerator.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PointD;

ContourParam vbit(float angle, float stepDown)
{
    ContourParam p;
    p.toolType = 2;
    p.toolAngle = angle;
    p.stepDown = stepDown;
    p.tipRadius = 0.1f;
    p.stepOver = 40;
    p.feedRate = 600;
    p.plungeFeedRate = 300;
    return p;
}

PathD rectangle(double x, double y, double w, double h, bool hole = false)
{
    PathD p{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    if (hole)
        std::reverse(p.begin(), p.end());
    return p;
}

PathD roundedRectangle(double x, double y, double w, double h, double r)
{
    // Corners anticlockwise from the lower right, 16 chords each.
    const double cx[4] = {x + w - r, x + w - r, x + r, x + r};
    const double cy[4] = {y + r, y + h - r, y + h - r, y + r};
    PathD p;
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s <= 16; ++s) {
            const double a = (-90.0 + 90.0 * k + 90.0 * s / 16.0) * Math::kPi / 180.0;
            p.push_back({cx[k] + r * std::cos(a), cy[k] + r * std::sin(a)});
        }
    return p;
}

// The square of the distance from p to the segment: the grid searches
// below take the nearest of every edge, and one root at the end.
double segmentDistanceSquared(const PointD& p, const PointD& a, const PointD& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double u = len2 == 0 ? 0.0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    u = std::clamp(u, 0.0, 1.0);
    const double ex = a.x + u * dx - p.x, ey = a.y + u * dy - p.y;
    return ex * ex + ey * ey;
}

// Distance from p to the shape's edge, negative outside (even-odd).
double signedEdgeDistance(const PathsD& shape, const PointD& p)
{
    double nearest = std::numeric_limits<double>::infinity();
    bool inside = false;
    for (const PathD& ring : shape) {
        for (size_t i = 0; i < ring.size(); ++i) {
            const PointD& a = ring[i];
            const PointD& b = ring[(i + 1) % ring.size()];
            nearest = std::min(nearest, segmentDistanceSquared(p, a, b));
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
    }
    const double d = std::sqrt(nearest);
    return inside ? d : -d;
}

// The radius of the largest circle inside the shape, on a 0.05 mm grid
// (0.1 mm on shapes wider than 50 mm, whose depth tolerance is wider).
double inscribedRadius(const PathsD& shape)
{
    double lx = 1e9, ly = 1e9, hx = -1e9, hy = -1e9;
    for (const PathD& ring : shape)
        for (const PointD& p : ring) {
            lx = std::min(lx, p.x), ly = std::min(ly, p.y);
            hx = std::max(hx, p.x), hy = std::max(hy, p.y);
        }
    const double step = std::max(hx - lx, hy - ly) > 50.0 ? 0.1 : 0.05;
    double best = 0.0;
    for (double x = lx; x <= hx; x += step)
        for (double y = ly; y <= hy; y += step)
            best = std::max(best, signedEdgeDistance(shape, {x, y}));
    return best;
}

struct Shape
{
    std::string name;
    PathsD rings; // outer anticlockwise, holes clockwise
};

std::vector<Shape> shapeFamily(std::mt19937& random)
{
    std::uniform_real_distribution<double> width(1.0, 12.0);
    std::uniform_real_distribution<double> length(15.0, 40.0);
    std::vector<Shape> shapes;
    for (int k = 0; k < 4; ++k) {
        const double w = width(random);
        shapes.push_back({"stroke " + std::to_string(w), {rectangle(0, 0, length(random), w)}});
    }
    shapes.push_back({"40 x 20 R3", {roundedRectangle(0, 0, 40, 20, 3)}});
    // A gear's rim: wide enough that the stock's bottom stops it.
    {
        PathD rim;
        const int teeth = 14;
        const double outer = 35.0, root = outer - 2.25 * 2.0 * outer / (teeth + 2);
        for (int k = 0; k < teeth * 16; ++k) {
            const double phase = (k % 16) / 16.0;
            const double lift = phase < 0.15   ? phase / 0.15
                                : phase < 0.4  ? 1.0
                                : phase < 0.55 ? 1.0 - (phase - 0.4) / 0.15
                                               : 0.0;
            const double r = root + (outer - root) * lift;
            const double a = 2.0 * Math::kPi * k / (teeth * 16);
            rim.push_back({outer + r * std::cos(a), outer + r * std::sin(a)});
        }
        shapes.push_back({"gear rim", {rim}});
    }
    // A letter with two counters, as a bold B's outer ring and holes.
    const double stem = 3.0 + width(random) / 3.0;
    shapes.push_back(
        {"letter with counters",
         {rectangle(0, 0, 20 + 2 * stem, 30 + 3 * stem), rectangle(stem, stem, 20, 15, true),
          rectangle(stem, 2 * stem + 15, 20, 15, true)}});
    return shapes;
}

// The carving of one shape: every cutting point with its depth.
struct Carved
{
    std::vector<std::array<float, 3>> points;
    bool stopped = false;
};

Carved carve(const PathsD& rings, const ContourParam& record)
{
    brenwick::test::EngineScene world;
    VPathGenerator generator(&world.scene);
    generator.setContourParamList({record});
    Carved out;
    if (generator.parseSelected(rings) != 0)
        return out;
    for (const ToolPathPlanner::Layer& layer : generator.generateLayerPath(rings))
        for (const ToolPathPlanner::LayerToolpath& tp : layer.toolpaths)
            out.points.insert(out.points.end(), tp.points.begin(), tp.points.end());
    out.stopped = generator.stoppedAtDepthLimit();
    return out;
}

// The rings as one drawing in the scene, each an outline of its own as a
// drawing's paths are read; the outlines in the rings' order.
std::vector<Mesh*> addDrawing(brenwick::test::EngineScene& world, const PathsD& shape)
{
    auto* drawing = new Mesh("drawing", nullptr, MeshType::Model);
    std::vector<Mesh*> rings;
    for (const PathD& ring : shape) {
        std::vector<glm::dvec2> points;
        for (const PointD& p : ring)
            points.emplace_back(p.x, p.y);
        rings.push_back(specialtest::outlineMesh(points));
        drawing->add(rings.back());
    }
    world.scene.add(drawing);
    return rings;
}

TEST(VBitWithinStock, NoPassBelowTheStockBottomAndTheStopIsReported)
{
    std::mt19937 random(1882);
    std::uniform_real_distribution<double> stock(0.5, 6.0);
    for (const Shape& shape : shapeFamily(random)) {
        const double inscribed = inscribedRadius(shape.rings);
        for (float angle : {60.0f, 90.0f}) {
            const double t = std::tan(angle * Math::kPi / 360.0);
            const double wanted = inscribed / t;
            ContourParam record = vbit(angle, 1.0f);
            const double bottom = stock(random);
            record.measuredDepthLimit = static_cast<float>(bottom);
            const Carved c = carve(shape.rings, record);
            ASSERT_FALSE(c.points.empty()) << shape.name;
            double deepest = 0.0;
            for (const auto& p : c.points)
                deepest = std::max(deepest, -static_cast<double>(p[2]));
            EXPECT_LE(deepest, bottom + 1e-4) << shape.name << " at " << angle;
            EXPECT_EQ(c.stopped, wanted > bottom + 0.05)
                << shape.name << " at " << angle << ": wants " << wanted << ", stock " << bottom;
        }
    }
}

TEST(VBitDepthFromWidth, EveryShapeAsDeepAsItsWidthGivesWithTheConeInside)
{
    std::mt19937 random(188);
    for (const Shape& shape : shapeFamily(random)) {
        const double inscribed = inscribedRadius(shape.rings);
        for (float angle : {60.0f, 90.0f}) {
            const double t = std::tan(angle * Math::kPi / 360.0);
            for (const bool maxDepth : {false, true}) {
                // Thin layers on the narrow shapes, where the carving once
                // stopped after two; the wide ones would need hundreds.
                const bool thin = angle == 60.0f && inscribed < 8.0;
                ContourParam record = vbit(angle, thin ? 0.2f : 1.0f);
                double limit = std::numeric_limits<double>::infinity();
                if (maxDepth) {
                    record.enableLastLayer = true;
                    record.finishStepDown = 2.0f;
                    limit = 2.0;
                }
                const Carved c = carve(shape.rings, record);
                ASSERT_FALSE(c.points.empty()) << shape.name;
                double deepest = 0.0;
                double excursion = 0.0;
                for (const auto& p : c.points) {
                    const double depth = -static_cast<double>(p[2]);
                    deepest = std::max(deepest, depth);
                    // The cone's rim at this depth lies the flat's radius
                    // and depth * t from its axis.
                    const double room = signedEdgeDistance(shape.rings, {p[0], p[1]});
                    excursion = std::max(excursion, record.tipRadius + depth * t - room);
                }
                const std::string what = shape.name + " at " + std::to_string(angle) +
                                         (maxDepth ? " with Max Depth 2" : "");
                EXPECT_LE(excursion, 0.05) << what;
                // The flat tip meets the walls while its cone is still
                // that much shallower.
                const double wanted = (inscribed - record.tipRadius) / t;
                EXPECT_NEAR(deepest, std::min(wanted, limit), 0.05 + 0.02 * inscribed / t) << what;
            }
        }
    }
}

// The inner region's clearing rings of each layer for a rectangle: their
// distinct left edges, left to right (the rings are nested rectangles).
std::vector<std::vector<double>> ringLeftEdges(const PathsD& rings, const ContourParam& record)
{
    brenwick::test::EngineScene world;
    VPathGenerator generator(&world.scene);
    generator.setContourParamList({record});
    std::vector<std::vector<double>> layers;
    for (const ToolPathPlanner::Layer& layer : generator.generateLayerPath(rings)) {
        if (layer.regions.size() < 2)
            continue;
        std::vector<double> edges;
        for (const ToolPathPlanner::LayerToolpath& tp : layer.toolpaths) {
            if (!tp.closed || tp.points.empty())
                continue;
            double left = std::numeric_limits<double>::infinity();
            for (const auto& p : tp.points)
                left = std::min(left, static_cast<double>(p[0]));
            edges.push_back(left);
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end(),
                                [](double a, double b) { return std::abs(a - b) < 1e-4; }),
                    edges.end());
        if (edges.size() > 2)
            layers.push_back(edges);
    }
    return layers;
}

// A V-bit's clearing rings step by its step-over of its diameter, never
// wider than half what it cuts one layer step deep (its tip and the cone
// over the step): rings spaced by a share of the bare tip (0.006 mm for
// the shipped 6 mm bit) took hours on a 40 x 20 rectangle.
TEST(VBitRingSpacing, RingsStepByTheDiameterShareCappedByTheConeAtTheLayerDepth)
{
    struct Bit
    {
        const char* name;
        float diameter, angle, tip, stepOver, stepDown;
    };
    const Bit bits[] = {
        {"the shipped V-Bit 6 mm", 6.0f, 60.0f, 0.2f, 3.0f, 0.24f},
        {"a sharp 90 degree bit", 12.0f, 90.0f, 0.0f, 10.0f, 0.5f},
        {"a wide step-over, capped by the cone", 6.35f, 60.0f, 0.1f, 40.0f, 0.3f},
        {"an engraving point", 3.175f, 30.0f, 0.1f, 5.0f, 0.2f},
    };
    std::mt19937 random(18805);
    std::uniform_real_distribution<double> side(12.0, 30.0);
    for (const Bit& bit : bits) {
        ContourParam record = vbit(bit.angle, bit.stepDown);
        record.toolRadius = 0.5f * bit.diameter;
        record.tipRadius = 0.5f * bit.tip;
        record.stepOver = bit.stepOver;
        record.measuredDepthLimit = 3.0f;
        const double t = std::tan(bit.angle * Math::kPi / 360.0);
        const double cap = 0.5 * (bit.tip + 2.0 * bit.stepDown * t);
        const double wanted = std::min(bit.diameter * bit.stepOver / 100.0, cap);
        const double w = side(random);
        const PathsD rectangle40 = {rectangle(0, 0, w + 20.0, w)};
        const std::vector<std::vector<double>> layers = ringLeftEdges(rectangle40, record);
        ASSERT_FALSE(layers.empty()) << bit.name << ": no clearing rings";
        for (const std::vector<double>& edges : layers)
            // On the planner's 0.01 mm grid; the innermost ring may stand
            // closer: the region ends there.
            for (size_t k = 1; k + 1 < edges.size(); ++k)
                ASSERT_NEAR(edges[k] - edges[k - 1], wanted, 6e-3)
                    << bit.name << " on " << w + 20.0 << " x " << w << ", ring " << k;
    }
}

// A V-bit's flat tip over seeded strokes from hairlines to blobs, bars at
// any angle, an L, a ring with a stem beside it and a letter with
// counters: along every move of the carving below the top, links between
// its passes included, the rim of the cone at that depth (the flat's
// radius plus the depth across the cone) stays inside the shape.
TEST(VBitFlatTip, TheRimAtEachDepthStaysInsideAlongEveryMove)
{
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> width(0.6, 8.0), turn(0.0, Math::kPi);
        std::vector<Shape> shapes;
        for (int k = 0; k < 3; ++k) {
            const double w = width(random), a = turn(random), l = 12.0 + 2.0 * w;
            const PointD u{std::cos(a), std::sin(a)}, n{-std::sin(a), std::cos(a)};
            shapes.push_back({"bar " + std::to_string(w) + " at " + std::to_string(a),
                              {{{0, 0},
                                {l * u.x, l * u.y},
                                {l * u.x + w * n.x, l * u.y + w * n.y},
                                {w * n.x, w * n.y}}}});
        }
        const double w = width(random);
        shapes.push_back(
            {"L " + std::to_string(w), {{{0, 0}, {20, 0}, {20, w}, {w, w}, {w, 25}, {0, 25}}}});
        // A g: a ring round its counter with a stem down its right side.
        const double stroke = 0.5 + width(random) / 2.0;
        PathD bowl, counter;
        for (int k = 0; k < 48; ++k) {
            const double a = 2.0 * Math::kPi * k / 48;
            bowl.push_back(
                {8.0 + (6.0 + stroke) * std::cos(a), 8.0 + (6.0 + stroke) * std::sin(a)});
            counter.push_back({8.0 + 6.0 * std::cos(-a), 8.0 + 6.0 * std::sin(-a)});
        }
        shapes.push_back({"ring " + std::to_string(stroke), {bowl, counter}});
        shapes.push_back({"stem " + std::to_string(stroke),
                          {{{14, -12}, {14 + stroke, -12}, {14 + stroke, 8}, {14, 8}}}});
        shapes.push_back({"letter with counters",
                          {rectangle(0, 0, 28, 42), rectangle(4, 4, 20, 15, true),
                           rectangle(4, 23, 20, 15, true)}});
        for (const Shape& shape : shapes)
            for (const float angle : {30.0f, 60.0f, 90.0f}) {
                const std::string what = "seed " + std::to_string(seed) + ", " + shape.name + ", " +
                                         std::to_string(angle) + " degrees";
                ContourParam record = vbit(angle, 0.5f);
                record.tipRadius = 0.1f;
                // The library's 30 degree bits are engraving bits.
                if (angle == 30.0f)
                    record.toolType = 3;
                const double t = std::tan(angle * Math::kPi / 360.0);
                brenwick::test::EngineScene world;
                const std::vector<Mesh*> rings = addDrawing(world, shape.rings);
                VPathGenerator generator(&world.scene);
                generator.setContourParamList({record});
                // Picked by its outer ring, as a user clicks it: the rings
                // inside are its counters.
                generator.setSelectedMeshes({rings.front()});
                int result = -1;
                const auto map = generator.generateToScene(result);
                ASSERT_EQ(result, 0) << what;
                double excursion = -1e9;
                double worstLink = 0.0;
                glm::vec3 worstAt(0.0f);
                for (Mesh* preview : specialtest::previewMeshes(world.scene, map)) {
                    const GCodeGeometry* g = specialtest::polylineOf(preview);
                    ASSERT_NE(g, nullptr) << what;
                    // Segments as pairs of points; the red ones are the
                    // rapids over the top between passes, the blue ones cut.
                    const auto& points = g->position.data;
                    const auto& colours = g->color.data;
                    for (size_t k = 1; k < points.size() && k < colours.size(); k += 2) {
                        const glm::vec3 a = points[k - 1], b = points[k];
                        if (colours[k].b < 0.5f || (a.z >= -1e-4f && b.z >= -1e-4f))
                            continue;
                        const int steps = 1 + static_cast<int>(glm::length(b - a) / 0.05f);
                        for (int i = 0; i <= steps; ++i) {
                            const glm::vec3 p = a + (b - a) * (float(i) / float(steps));
                            if (p.z >= -1e-4f)
                                continue;
                            const double over = record.tipRadius - p.z * t -
                                                signedEdgeDistance(shape.rings, {p.x, p.y});
                            if (over > excursion) {
                                excursion = over;
                                worstLink = glm::length(b - a);
                                worstAt = p;
                            }
                        }
                    }
                }
                EXPECT_GE(excursion, -1e8) << what << ": nothing was carved";
                // The medial axis is sampled (0.4 mm along its lines, its arcs
                // fitted within 0.15 mm): beside an inner corner of a hairline
                // it may stand a few hundredths off.
                EXPECT_LE(excursion, 0.04)
                    << what << " (on a move " << worstLink << " long, at " << worstAt.x << ", "
                    << worstAt.y << ", " << worstAt.z << ")";
            }
    }
}

// A bold B as a new user picks it: a click on its edge takes the outer
// ring alone, its two counters being objects of their own beside it. The
// counters are holes of the ring all the same: no cut reaches into them.
TEST(VBitWithinStock, ALetterPickedByItsOuterRingKeepsItsCounters)
{
    const double stem = 4.0;
    const PathsD letter = {rectangle(0, 0, 20 + 2 * stem, 30 + 3 * stem),
                           rectangle(stem, stem, 20, 15, true),
                           rectangle(stem, 2 * stem + 15, 20, 15, true)};
    brenwick::test::EngineScene world;
    const std::vector<Mesh*> rings = addDrawing(world, letter);
    VPathGenerator generator(&world.scene);
    generator.setContourParamList({vbit(60.0f, 1.0f)});
    generator.setSelectedMeshes({rings.front()});
    int result = -1;
    const auto map = generator.generateToScene(result);
    ASSERT_EQ(result, 0);
    const double t = std::tan(30.0 * Math::kPi / 180.0);
    double excursion = -1.0;
    for (Mesh* preview : specialtest::previewMeshes(world.scene, map)) {
        const GCodeGeometry* g = specialtest::polylineOf(preview);
        ASSERT_NE(g, nullptr);
        // The cutting moves: blue, the connections red.
        const auto& points = g->position.data;
        const auto& colours = g->color.data;
        for (size_t k = 0; k < points.size() && k < colours.size(); ++k) {
            if (colours[k].b < 0.5f)
                continue;
            const glm::vec3& p = points[k];
            excursion = std::max(excursion, -static_cast<double>(p.z) * t -
                                                signedEdgeDistance(letter, {p.x, p.y}));
        }
    }
    EXPECT_GE(excursion, -10.0) << "nothing was carved";
    EXPECT_LE(excursion, 0.05);
}

} // namespace
