/*
 * Checks the helpers that build and judge finishing routes against small hand-computed scenes: a
 * safety radius, the appending of poses, the ranking of entries into a closed run, and the contour
 * tests behind direct links and short retracts. The builders in the anonymous namespace supply
 * poses, closed contours and an unrotated layer set, and each test feeds them to the functions
 * under test. No state passes between tests, so they can run in any order. Settings and obstacle
 * sets hold plain pointers to contours declared in the same test, so those contours have to
 * outlive the calls that use them.
 */
#include "toolpath/fouraxis/finishing/FinishRouteChecks.h"
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/BallOverCylinder.h"
#include "tests/support/fouraxis/FourAxisShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

namespace routeShapes = brenwick::test::fouraxis;

using Contours = std::vector<std::vector<glm::vec3>>;

// Flags not set here, such as link and continuousCheck, keep the defaults of the struct; tests
// that need them set them afterwards.
ToolCollision::FinishLayerPose routePose(glm::vec3 position, glm::vec3 direction, int layer = 0,
                                         bool rapid = false)
{
    ToolCollision::FinishLayerPose pose;
    pose.position = position;
    pose.direction = direction;
    pose.layer = layer;
    pose.rapid = rapid;
    return pose;
}

// A closed circle about the z axis at height z.
std::vector<glm::vec3> circle(float radius, float z, int points = 72)
{
    std::vector<glm::vec3> c;
    for (int k = 0; k <= points; ++k) {
        // The modulo brings k = points back to angle 0, so the last point equals the first bit for
        // bit; computing the cosine and sine of a full turn would leave a small gap. The default
        // of 72 therefore gives 73 points.
        const float a = Math::kTwoPiF * float(k % points) / float(points);
        c.push_back({radius * std::cos(a), radius * std::sin(a), z});
    }
    return c;
}

// A closed axis-aligned square in the layer plane.
std::vector<glm::vec3> square(float x0, float y0, float x1, float y1, float z = 0.0f)
{
    // The first corner is repeated at the end to close the contour, as in circle.
    return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {x0, y0, z}};
}

// The pipeline frame equal to the planning frame, slices across z.
FourAxisContours::MdsLayerSet identitySet()
{
    FourAxisContours::MdsLayerSet set;
    set.valid = true;
    // The normal has to match the axis of circle and the z of the poses, since the layer frames in
    // the tests below are made from it.
    set.sliceNormal = {0.0f, 0.0f, 1.0f};
    return set;
}

// Each case changes one thing: the setting, the layer asked for, or the distance of the pose from
// the z axis. The larger of two values wins, either the reach of the part plus tool radius plus
// clearance, or the pose's own distance plus clearance.
TEST(FinishRouteChecks, SafetyRadiusFollowsTheModelTheContoursOrTheFallback)
{
    const LayerContourMap contours = {{3, {circle(10, 3)}}};
    FourAxisFinishing::FinishRadiusInputs inputs;
    inputs.toolRadius = 3.0f;
    inputs.fallbackRadius = 150.0f;
    // Layer 3 is given the smaller extent on purpose. Its own 10 would yield 10 + 3 + 1 = 14,
    // while the expected 22 is 18 + 3 + 1, taken from the largest extent.
    inputs.layerExtents = {{3, 10.0f}, {4, 18.0f}};
    inputs.largestExtent = 18.0f;

    FourAxisFinishing::FinishExportSettings dynamic;
    dynamic.dynamicSafetyRadius = true;
    dynamic.safetyClearance = 1.0f;
    dynamic.layerContours = &contours;
    // Copied from dynamic, so the contours are still set; the expected 24 instead of 22 shows that
    // the mesh's reach of 20 counts here and not the contours' 18.
    FourAxisFinishing::FinishExportSettings fast = dynamic;
    fast.fastValidation = true;
    fast.collisionMesh = routeShapes::radiusTwentyCylinderMesh();
    FourAxisFinishing::FinishExportSettings manual = dynamic;
    manual.dynamicSafetyRadius = false;
    FourAxisFinishing::FinishExportSettings noContours = dynamic;
    noContours.layerContours = nullptr;

    struct Case
    {
        const FourAxisFinishing::FinishExportSettings* settings;
        int layer;
        float radius; // of the pose
        float expected;
    };
    const Case cases[] = {
        // The layer's own extent never lowers the result below the largest.
        {&dynamic, 3, 5.0f, 22.0f},
        {&dynamic, 3, 30.0f, 31.0f}, // a pose beyond the contours: its own distance
        {&dynamic, 9, 5.0f, 150.0f}, // no extent for the layer
        {&noContours, 3, 5.0f, 150.0f},
        {&manual, 3, 5.0f, 150.0f}, // the fallback, without the clearance
        {&fast, 3, 5.0f, 24.0f},    // the cylinder's reach 20 + 3 + 1
        {&fast, 3, 40.0f, 41.0f},
    };
    for (const Case& c : cases) {
        // The pose lies on the y axis, so its distance from the z axis is exactly the radius of
        // the case; the height of 30 plays no part in that distance.
        const ToolCollision::FinishLayerPose pose =
            routePose({0, c.radius, 30}, {0, 1, 0}, c.layer);
        EXPECT_NEAR(FourAxisFinishing::DynamicSafetyRadius(
                        inputs, *c.settings, routeShapes::sixMillimetreBall(), c.layer, pose),
                    c.expected, 1e-3f)
            << c.layer << " " << c.radius;
    }
}

// A pose counts as repeated only if position, direction and the rapid flag all agree with the pose
// before it. Dropping a pose that differs in the flag alone would lose the change from feed to
// rapid at that point.
TEST(FinishRouteChecks, RepeatedPosesAreAppendedOnce)
{
    std::vector<ToolCollision::FinishLayerPose> route;
    const ToolCollision::FinishLayerPose pose = routePose({1, 2, 3}, {0, 1, 0});
    FourAxisFinishing::AppendExportPose(route, pose);
    FourAxisFinishing::AppendExportPose(route, pose);
    ToolCollision::FinishLayerPose near = pose;
    // At x = 1 this moves the float by one representable step, about 1.2e-7, so the pose is no
    // longer bitwise equal and only a comparison with a tolerance drops it.
    near.position.x += 1e-7f;
    FourAxisFinishing::AppendExportPose(route, near);
    EXPECT_EQ(route.size(), 1u);
    ToolCollision::FinishLayerPose rapid = pose;
    rapid.rapid = true;
    FourAxisFinishing::AppendExportPose(route, rapid);
    // Starts from the rapid pose, the last one appended, so the direction is the only difference
    // that can get it in.
    ToolCollision::FinishLayerPose turned = rapid;
    turned.direction = {1, 0, 0};
    FourAxisFinishing::AppendExportPose(route, turned);
    EXPECT_EQ(route.size(), 3u);
}

// Ranks the entries of a run for a tool at the origin pointing along +x and returns only their
// indices, in ranked order.
std::vector<std::uint64_t> entryIndices(const std::vector<ToolCollision::FinishLayerPose>& run,
                                        double maxDistance, double maxAngle)
{
    // A stale candidate of cost 0 would rank first if it survived; its index 99 appears in no
    // expected list, so the call has to clear the vector even when it finds nothing.
    std::vector<FourAxisFinishing::FinishEntryCandidate> out = {{99, 0.0}};
    FourAxisFinishing::RankClosedRunEntries(out, routePose({0, 0, 0}, {1, 0, 0}), run, maxDistance,
                                            maxAngle);
    std::vector<std::uint64_t> indices;
    for (const auto& candidate : out)
        indices.push_back(candidate.index);
    return indices;
}

// Candidates must be within both limits, are sorted by cost with ties going to the lower index,
// and are cut to four. With the direction unchanged the cost is the plain distance.
TEST(FinishRouteChecks, ClosedRunEntriesAreTheFourCheapestNearTheTool)
{
    const glm::vec3 x(1, 0, 0);
    const float tilt = 30.0f * Math::kRadPerDegF;
    std::vector<ToolCollision::FinishLayerPose> run = {
        routePose({3, 0, 0}, x),                                   // cost 3
        routePose({0, 2, 0}, x),                                   // cost 2
        routePose({0, -2, 0}, x),                                  // cost 2, after index 1
        routePose({0.5f, 0, 0}, x, 0, true),                       // rapid: never
        routePose({5, 0, 0}, x),                                   // cost 5: pushed out
        routePose({1, 0, 0}, x),                                   // cost 1, comes last
        routePose({0.1f, 0, 0}, {0, 1, 0}),                        // 90 degrees off
        routePose({0, 0, 1}, {std::cos(tilt), std::sin(tilt), 0}), // exactly 30 degrees
    };
    // Repeating the first pose closes the run; without it no entries are given at all.
    run.push_back(run.front());
    // Index 7 is 1 away but turned by the full 30 degrees, and lands between cost 1 and cost 2:
    // the turn adds to the cost, and the angle limit is inclusive.
    EXPECT_EQ(entryIndices(run, 10.0, 30.0), (std::vector<std::uint64_t>{5, 7, 1, 2}));
    // One degree less shuts out index 7, and index 0 with cost 3 moves up into the fourth place.
    EXPECT_EQ(entryIndices(run, 10.0, 29.0), (std::vector<std::uint64_t>{5, 1, 2, 0}));
    // The distance limit of 2.5 now drops index 0 as well, so fewer than four entries come back.
    EXPECT_EQ(entryIndices(run, 2.5, 29.0), (std::vector<std::uint64_t>{5, 1, 2}));

    // The repeated last pose is never a candidate, even the cheapest.
    std::vector<ToolCollision::FinishLayerPose> cheapLast = {
        routePose({0, 0, 0}, x), routePose({4, 0, 0}, x), routePose({6, 0, 0}, x)};
    // The copy gets index 3 and cost 0, level with index 0. Were it ranked, it would stand second
    // and the list would hold four entries.
    cheapLast.push_back(cheapLast.front());
    EXPECT_EQ(entryIndices(cheapLast, 10.0, 30.0), (std::vector<std::uint64_t>{0, 1, 2}));

    // An open run, or a closed one of three poses, gives nothing.
    std::vector<ToolCollision::FinishLayerPose> open = run;
    // Half a unit between the last and the first pose is enough for the run to count as open.
    open.back().position.x += 0.5f;
    EXPECT_TRUE(entryIndices(open, 10.0, 30.0).empty());
    const std::vector<ToolCollision::FinishLayerPose> three = {run[0], run[1], run[0]};
    EXPECT_TRUE(entryIndices(three, 10.0, 30.0).empty());
}

TEST(FinishRouteChecks, ToolSegmentTestsTheToolBetweenOffsetAndLength)
{
    const FourAxisContours::LayerFrame frame;
    // The tool from (0, 0) up +y, 10 long, across a square at y 3..6.
    const Contours bump = {square(-1, 3, 1, 6)};
    // The direction has length 2 on purpose, as offset and length are measured along its unit
    // vector.
    const glm::vec3 p(0, 0, 0), d(0, 2, 0);
    // The tested part runs from y = 2 to y = 10 and crosses the square; with the offset of 7 below
    // it starts at y = 7, already past the top edge at 6.
    EXPECT_TRUE(FourAxisFinishing::ToolSegmentHitsContours(p, d, bump, frame, 10, 2));
    EXPECT_FALSE(FourAxisFinishing::ToolSegmentHitsContours(p, d, bump, frame, 10, 7));
    // An offset beyond the length leaves the end point alone.
    EXPECT_FALSE(FourAxisFinishing::ToolSegmentHitsContours(p, d, bump, frame, 10, 20));
    // The end point is y = 5, inside the square, so lying within a contour counts as a hit without
    // crossing an edge. Had d not been normalised, the point would be y = 10 and clear.
    EXPECT_TRUE(FourAxisFinishing::ToolSegmentHitsContours(p, d, bump, frame, 5, 20));
    // Too short a tool, no direction, or contours of two points: no hit.
    EXPECT_FALSE(FourAxisFinishing::ToolSegmentHitsContours(p, d, bump, frame, 1e-5f, 0));
    EXPECT_FALSE(FourAxisFinishing::ToolSegmentHitsContours(p, glm::vec3(0), bump, frame, 10, 0));
    // The line crosses the tool at y = 4, but two points enclose no area.
    const Contours line = {{{-1, 4, 0}, {1, 4, 0}}};
    EXPECT_FALSE(FourAxisFinishing::ToolSegmentHitsContours(p, d, line, frame, 10, 0));
}

TEST(FinishRouteChecks, PoseMovesTestTheirInteriorSteps)
{
    const Contours bump = {square(-1, 3, 1, 6)};
    // The null entry has to be skipped, so callers may pass a layer that has no contours.
    FourAxisFinishing::ContourObstacleSet obstacles{{&bump, nullptr}, {}, 10.0f};
    // Equal poses still test one interior step.
    const FourAxisFinishing::ContourTestPose at{{0, 0, 0}, {0, 1, 0}};
    EXPECT_TRUE(FourAxisFinishing::PoseMoveHitsContours(at, at, obstacles, 10, 0));
    // Only the ends of this move hit: the interior passes beside the square.
    const FourAxisFinishing::ContourTestPose left{{-3, 0, 0}, {0, 1, 0}};
    // Both ends stand at x = -3 and x = 3, clear of the square at x -1 to 1; the hit comes from
    // the steps between them, where the upright tool passes through x = 0.
    const FourAxisFinishing::ContourTestPose right{{3, 0, 0}, {0, 1, 0}};
    EXPECT_TRUE(FourAxisFinishing::PoseMoveHitsContours(left, right, obstacles, 10, 0));
    const FourAxisFinishing::ContourTestPose farLeft{{-3, 0, 0}, {0, -1, 0}};
    // The same move with the tool pointing down -y, away from the square at y 3 to 6, so no step
    // can meet it.
    const FourAxisFinishing::ContourTestPose farRight{{3, 0, 0}, {0, -1, 0}};
    EXPECT_FALSE(FourAxisFinishing::PoseMoveHitsContours(farLeft, farRight, obstacles, 10, 0));
    EXPECT_FALSE(FourAxisFinishing::PoseMoveHitsContours(at, at, obstacles, 1e-5f, 0));
    EXPECT_FALSE(FourAxisFinishing::PoseMoveHitsContours(at, at, {{}, {}, 10.0f}, 10, 0));
}

// One accepted move from layer 0 to layer 1 is the baseline, and each refusal changes a single
// condition of it. That way a false result can be traced to the condition meant.
TEST(FinishRouteChecks, DirectLinksJoinOnlyNeighbouringLayersThatStayClear)
{
    const LayerContourMap contours = {
        {0, {circle(20, 0)}}, {1, {circle(20, 1)}}, {2, {circle(20, 2)}}, {5, {}}};
    LayerContourMap bumped = contours;
    // The square is on layer 2, which the link from layer 0 to layer 1 does not touch. Standing at
    // y = 35 to 37 above the tip at y = 23, it is in the way of the tool's length.
    bumped[2].push_back(square(-1, 35, 1, 37, 2));
    FourAxisFinishing::FinishExportSettings settings;
    settings.adaptiveLayerLinks = true;
    settings.adaptiveLinkMaxDistance = 2.0f;
    settings.adaptiveLinkMaxAngle = 15.0f;
    settings.layerContours = &contours;
    const FourAxisContours::MdsLayerSet set = identitySet();
    const FourAxisContours::LayerFrame frame = FourAxisContours::MakeLayerFrame(set.sliceNormal);
    const ToolGeometry tool = routeShapes::sixMillimetreBall();
    const glm::vec3 up(0, 1, 0);
    // The tip is at 23, the circle's radius of 20 plus the ball's radius of 3.
    const ToolCollision::FinishLayerPose a = routePose({0, 23, 10}, up, 0);
    const auto clear = [&](const FourAxisFinishing::FinishExportSettings& s,
                           const ToolCollision::FinishLayerPose& b) {
        return FourAxisFinishing::AdjacentLayerDirectLinkClear(s, tool, set, frame, 30.0f, 6.0f, a,
                                                               b);
    };
    EXPECT_TRUE(clear(settings, routePose({0, 23, 11}, up, 1)));
    EXPECT_FALSE(clear(settings, routePose({0, 23, 11}, up, 2)));    // two layers apart
    EXPECT_FALSE(clear(settings, routePose({0, 23, 11}, up, 0)));    // the same layer
    // The distance is the root of 2.5² + 1², about 2.7, over the limit of 2; the baseline moves by
    // 1.
    EXPECT_FALSE(clear(settings, routePose({0, 25.5f, 11}, up, 1))); // too far
    // 20 degrees is over the limit of 15, while the position stays that of the baseline.
    const float turn = 20.0f * Math::kRadPerDegF;
    EXPECT_FALSE(clear(settings, routePose({0, 23, 11}, {std::sin(turn), std::cos(turn), 0}, 1)));

    FourAxisFinishing::FinishExportSettings fast = settings;
    fast.fastValidation = true;
    FourAxisFinishing::FinishExportSettings off = settings;
    off.adaptiveLayerLinks = false;
    FourAxisFinishing::FinishExportSettings none = settings;
    none.layerContours = nullptr;
    for (const auto* s : {&fast, &off, &none})
        EXPECT_FALSE(clear(*s, routePose({0, 23, 11}, up, 1)));

    // A layer without contours, or a neighbour's contour in the tool's way.
    FourAxisFinishing::FinishExportSettings bumpedSettings = settings;
    bumpedSettings.layerContours = &bumped;
    EXPECT_FALSE(clear(bumpedSettings, routePose({0, 23, 11}, up, 1)));
    // Layers 4 and 5 are neighbours, but 4 has no entry in the map and 5 has an empty one; the
    // link is refused because there is nothing to check it against.
    const ToolCollision::FinishLayerPose inFive = routePose({0, 23, 11}, up, 5);
    EXPECT_FALSE(FourAxisFinishing::AdjacentLayerDirectLinkClear(
        settings, tool, set, frame, 30.0f, 6.0f, routePose({0, 23, 10}, up, 4), inFive));

    // With a planning model the sweep decides too.
    FourAxisFinishing::FinishExportSettings modelled = settings;
    modelled.collisionMesh = routeShapes::radiusTwentyCylinderMesh();
    EXPECT_TRUE(clear(modelled, routePose({0, 23, 11}, up, 1)));
    // At y = 19.5 the tip is half a millimetre below the cylinder's surface at both ends of the
    // move.
    const ToolCollision::FinishLayerPose inside = routePose({0, 19.5f, 10}, up, 0);
    EXPECT_FALSE(FourAxisFinishing::AdjacentLayerDirectLinkClear(
        modelled, tool, set, frame, 30.0f, 6.0f, inside, routePose({0, 19.5f, 11}, up, 1)));
}

// The lift t runs from 0 at the poses to 1 at the full retract points. A failed try must leave the
// outputs as they were, so a caller can go on to the next t with the same variables.
TEST(FinishRouteChecks, ShortRetractsLiftUntilTheContoursAreClear)
{
    // Two poses beside a bump of the contours at y 20..26: a retract lifted
    // by t passes over it once 21 + 39·t clears 26.
    const Contours obstacles = {circle(20, 0), square(-1, 20, 1, 26)};
    const FourAxisContours::MdsLayerSet set = identitySet();
    const FourAxisFinishing::ContourObstacleSet set2{
        {&obstacles}, FourAxisContours::MakeLayerFrame(set.sliceNormal), 30.0f};
    const glm::vec3 up(0, 1, 0);
    ToolCollision::FinishLayerPose a = routePose({-5, 21, 0}, up, 0);
    // The two flags are set on different poses, so the checks below can tell that each lifted pose
    // keeps the flags of its own source.
    a.link = true;
    ToolCollision::FinishLayerPose b = routePose({5, 21, 0}, up, 1);
    b.continuousCheck = true;
    const FourAxisFinishing::ShortRetractQuery query{a, b, {-5, 60, 0}, {5, 60, 0}, set, set2};

    // The values 7 and 9 occur nowhere in the query, so any write by a failed call would show.
    ToolCollision::FinishLayerPose liftedA = routePose({7, 7, 7}, up, 9), liftedB = liftedA;
    // These lifts reach y = 23.44 and y = 25.875, the second only just under the bump's top at 26;
    // a quarter reaches 30.75 and passes over.
    for (const float t : {1.0f / 16.0f, 1.0f / 8.0f}) {
        EXPECT_FALSE(FourAxisFinishing::ShortRetractClear(query, &liftedA, &liftedB, t)) << t;
        EXPECT_EQ(liftedA.position, glm::vec3(7, 7, 7));
        EXPECT_EQ(liftedB.layer, 9);
    }
    // The outputs are optional: with null pointers the call only answers whether the lift is
    // clear.
    EXPECT_TRUE(FourAxisFinishing::ShortRetractClear(query, nullptr, nullptr, 0.25f));
    ASSERT_TRUE(FourAxisFinishing::ShortRetractClear(query, &liftedA, &liftedB, 0.25f));
    EXPECT_EQ(liftedA.position, glm::vec3(-5, 30.75f, 0));
    EXPECT_TRUE(liftedA.rapid && liftedB.rapid);
    // Both lifted poses take the layer of b, the layer being entered, although a is on layer 0.
    EXPECT_EQ(liftedA.layer, 1);
    EXPECT_EQ(liftedB.layer, 1);
    EXPECT_TRUE(liftedA.link && !liftedA.continuousCheck);
    EXPECT_TRUE(!liftedB.link && liftedB.continuousCheck);
    // t = 1 tests the full retract points.
    ASSERT_TRUE(FourAxisFinishing::ShortRetractClear(query, &liftedA, &liftedB, 1.0f));
    // The comparison is exact, so t = 1 has to give the retract points themselves with no rounding
    // left from the interpolation.
    EXPECT_EQ(liftedA.position, query.aUp);
    EXPECT_EQ(liftedB.position, query.bUp);
}

} // namespace
