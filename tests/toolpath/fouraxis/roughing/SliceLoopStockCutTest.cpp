// The slice loop's cut to the stock disc gives the contours the
// intersection itself gave, point for point and from the same first point,
// on seeded loops: round and wobbly sections about the axis, off the axis,
// cut by the stock, hollow-sided and folded ones, both ways round, grown,
// shrunk or kept, in both planners.
#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2.h"
#include "toolpath/fouraxis/roughing/SliceLoopContours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

namespace {

// The offset, cut and lift as the slice loop did them through ClipperD's
// intersection, every time.
std::vector<Path4d::LoopContour> cutThroughIntersection(const CoarsePath4d::RoughingLayer& layer,
                                                        const Clipper2Lib::PathD& loop,
                                                        double distance, float spacing,
                                                        double radius,
                                                        Path4d::PlannerVariant variant)
{
    std::vector<Path4d::LoopContour> contours;
    if (loop.size() < 3)
        return contours;
    const double arcTolerance = variant == Path4d::PlannerVariant::Roughing ? 0.0005 : 0.02;
    const Clipper2Lib::PathsD grown =
        distance == 0.0
            ? Clipper2Lib::PathsD{loop}
            : Clipper2Lib::InflatePaths({loop}, distance, Clipper2Lib::JoinType::Round,
                                        Clipper2Lib::EndType::Polygon, 2.0, 6, arcTolerance);
    Clipper2Lib::ClipperD clipper(6);
    clipper.AddSubject(grown);
    clipper.AddClip({Path4d::StockCircle(radius)});
    Clipper2Lib::PathsD clipped;
    clipper.Execute(Clipper2Lib::ClipType::Intersection, Clipper2Lib::FillRule::NonZero, clipped);
    std::vector<double> areas;
    double largest = 0.0;
    for (const auto& path : clipped) {
        double twice = 0.0;
        for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++)
            twice += path[j].x * path[i].y - path[i].x * path[j].y;
        areas.push_back(twice / 2.0);
        if (std::fabs(areas.back()) > std::fabs(largest))
            largest = areas.back();
    }
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        if (!(areas[i] * largest > 0.0))
            continue;
        Path4d::LoopContour contour = Path4d::LiftContourToSlice(clipped[i], layer.Height, spacing);
        if (contour.size() > 2)
            contours.push_back(std::move(contour));
    }
    return contours;
}

// A section of `n` points about (cx, cy): a wobbly circle, a C whose mouth
// faces +x (not star-shaped about the axis), or a polygon with a fold.
Clipper2Lib::PathD sectionLoop(std::mt19937& random, int kind, double radius, double cx, double cy)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = 6 + int(random() % 900);
    const double wobble = kind == 0 ? 0.0 : unit(random) * 0.35;
    const int lobes = 2 + int(random() % 7);
    const double phase = unit(random) * 6.0;
    Clipper2Lib::PathD loop;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * Math::kPi * i / n;
        double r = radius * (1.0 + wobble * std::sin(lobes * a + phase));
        if (kind == 2 && std::fabs(std::remainder(a, 2.0 * Math::kPi)) < 0.6)
            r *= 0.3; // the C's mouth
        loop.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    if (kind == 3 && n > 8) // a fold: two points swapped
        std::swap(loop[size_t(n) / 3], loop[size_t(n) / 3 + 1]);
    if (random() % 2)
        std::reverse(loop.begin(), loop.end());
    return loop;
}

TEST(SliceLoopStockCut, SameContoursAsTheIntersectionOnSeededLoops)
{
    std::mt19937 random(2227);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CoarsePath4d::RoughingLayer layer;
    for (int t = 0; t < 24; ++t) {
        layer.Height = float(unit(random) * 40.0 - 20.0);
        const int kind = t % 4;
        const double radius = 0.5 + unit(random) * 25.0;
        const bool offAxis = random() % 3 == 0;
        const double cx = offAxis ? (unit(random) - 0.5) * radius : 0.0;
        const double cy = offAxis ? (unit(random) - 0.5) * radius : 0.0;
        const Clipper2Lib::PathD loop = sectionLoop(random, kind, radius, cx, cy);
        const double distances[] = {0.0, 0.102, 0.01 + unit(random) * 2.0, -0.1 * radius};
        const double stock =
            std::array<double, 3>{100.0, radius * 1.5, radius * 1.05}[random() % 3];
        const float spacing = float(0.02 + unit(random) * 0.2);
        for (const double distance : distances) {
            for (const auto variant :
                 {Path4d::PlannerVariant::Rest, Path4d::PlannerVariant::Roughing}) {
                const std::string what = "loop " + std::to_string(t) + " distance " +
                                         std::to_string(distance) + " stock " +
                                         std::to_string(stock);
                const auto expected =
                    cutThroughIntersection(layer, loop, distance, spacing, stock, variant);
                const auto got =
                    Path4d::OffsetSliceLoop(layer, loop, distance, spacing, stock, variant);
                ASSERT_EQ(got.size(), expected.size()) << what;
                for (std::size_t i = 0; i < got.size(); ++i) {
                    ASSERT_EQ(got[i].size(), expected[i].size()) << what;
                    EXPECT_TRUE(got[i] == expected[i]) << what << " contour " << i;
                }
                if (HasFailure())
                    return;
            }
        }
    }
}

} // namespace
