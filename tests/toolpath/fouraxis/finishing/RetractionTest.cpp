/*
 * Drives ShortenRetractions over hand-built routes on a stepped shaft and checks which rapid runs
 * between cuts get shorter, and how. A run may become a straight hop to its last rapid (direct), a
 * lift, transfer and descent below its old top (lowered), or stay as it was (originalFallback);
 * the returned stats count these outcomes. The list is edited in place, so the tests keep a copy
 * and compare pose by pose. Some tests pass the part mesh, a tool and an allowance, others a
 * callback that stands in for the collision check. The last two vary the OpenMP thread count and
 * restore it.
 */
#include "geometry/MathConstants.h"
#include "tests/support/fouraxis/BallOverCylinder.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/collision/MachinePosition.h"
#include "toolpath/fouraxis/finishing/FinishRetraction.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string>

namespace {

namespace retractShapes = brenwick::test::fouraxis;

// Radii 10, 15 and 20 over z 0-20, 20-40 and 40-60 about the planning z axis.
const ToolCollision::Mesh& retractShaft()
{
    // Built on first use and then shared by the tests through a const reference; initialisation of
    // a local static is thread-safe in C++.
    static const ToolCollision::Mesh mesh(
        retractShapes::shaftTriangles(retractShapes::steppedShaftShape(360)),
        retractShapes::rotaryAxisFrame());
    return mesh;
}

// Places a pose at radius r and height z, turned by the given angle about the z axis, with the
// tool direction pointing straight out from the axis. For r 20, z 10 and 10 degrees the direction
// is (0.985, 0.174, 0) and the position (19.696, 3.473, 10). The link and continuousCheck flags
// keep their defaults.
ToolCollision::FinishLayerPose routePose(double r, double z, bool rapid, int layer = 0,
                                         double degrees = 0.0)
{
    const double a = degrees * Math::kPi / 180.0;
    ToolCollision::FinishLayerPose pose;
    pose.direction = glm::vec3(float(std::cos(a)), float(std::sin(a)), 0.0f);
    pose.position = glm::vec3(float(r * std::cos(a)), float(r * std::sin(a)), float(z));
    pose.rapid = rapid;
    pose.layer = layer;
    return pose;
}

ToolCollision::FinishLayerPose cutAt(double r, double z, int layer = 0)
{
    return routePose(r, z, false, layer);
}

ToolCollision::FinishLayerPose rapidAt(double r, double z, int layer = 0)
{
    return routePose(r, z, true, layer);
}

// Height of the tool along its own direction. Because routePose points the direction radially,
// this equals the pose's radius whatever its angle: radius 20 gives 20 at 10 degrees as well as at
// 50.
double machineZ(const ToolCollision::FinishLayerPose& pose)
{
    return ToolCollision::RoundedMachinePosition(
               {glm::dvec3(pose.position), glm::dvec3(pose.direction)})
        .z;
}

// Compares floats exactly, on purpose without a tolerance: a pose that is kept has to be carried
// over unchanged, and one recomputed with a tiny difference counts as changed.
bool samePose(const ToolCollision::FinishLayerPose& a, const ToolCollision::FinishLayerPose& b)
{
    return a.position == b.position && a.direction == b.direction && a.rapid == b.rapid &&
           a.layer == b.layer && a.link == b.link && a.continuousCheck == b.continuousCheck;
}

bool sameRoute(const std::vector<ToolCollision::FinishLayerPose>& a,
               const std::vector<ToolCollision::FinishLayerPose>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!samePose(a[i], b[i]))
            return false;
    }
    return true;
}

// Three runs between cuts over the stepped shaft, the ball tip 0.01 mm off
// the surface at every cut: a short hop on the big section (direct), a
// transfer from the big section down to the small one (blocked by the
// shoulders straight across, clear 0.5 mm above the big section) and a
// one-pose run already as short as it gets (kept).
std::vector<ToolCollision::FinishLayerPose> threeRunRoute()
{
    // The tests address these poses by index. The cuts sit at 1, 5, 6, 10 and 12, so the runs
    // between them are the rapids 2-4, 7-9 and 11, while 0 and 13 have a cut on one side only.
    return {rapidAt(60, 45, 0),  cutAt(20.01, 45, 0),  rapidAt(60, 45, 0),  rapidAt(60, 55, 0),
            rapidAt(21, 55, 1),  cutAt(20.01, 55, 1),  cutAt(20.01, 50, 1), rapidAt(60, 50, 1),
            rapidAt(60, 10, 1),  rapidAt(10.5, 10, 2), cutAt(10.01, 10, 2), rapidAt(10.3, 12, 2),
            cutAt(10.01, 14, 2), rapidAt(60, 14, 2)};
}

TEST(FinishRetraction, RunsBecomeDirectLoweredOrStay)
{
    std::vector<ToolCollision::FinishLayerPose> poses = threeRunRoute();
    const std::vector<ToolCollision::FinishLayerPose> before = poses;
    const FourAxisFinishing::FinishRetractionStats stats = FourAxisFinishing::ShortenRetractions(
        poses, retractShaft(), retractShapes::sixMillimetreBall(), 0.005, 0.0);
    EXPECT_EQ(stats.direct, 1u);
    EXPECT_EQ(stats.lowered, 1u);
    EXPECT_EQ(stats.originalFallback, 1u);

    // Both kinds of shortened run still end at the run's last rapid, here index 4 and index 9.
    // Position, direction and layer stay; only the two flags are set, marking the move as one to
    // be checked along its whole length.
    ToolCollision::FinishLayerPose directEnd = before[4];
    directEnd.link = directEnd.continuousCheck = true;
    ToolCollision::FinishLayerPose loweredEnd = before[9];
    loweredEnd.link = loweredEnd.continuousCheck = true;
    // From 14 poses to 12: the direct run shrinks from three rapids to one, the lowered run swaps
    // its first two rapids for two lifted ones and keeps its end, and the third run keeps its
    // single pose.
    ASSERT_EQ(poses.size(), 12u);
    // The approach at the start and the final retract are no runs.
    EXPECT_TRUE(samePose(poses[0], before[0]));
    EXPECT_TRUE(samePose(poses[1], before[1]));
    EXPECT_TRUE(samePose(poses[2], directEnd));
    EXPECT_TRUE(samePose(poses[3], before[5]));
    EXPECT_TRUE(samePose(poses[4], before[6]));
    // Lifted 0.5 mm above the higher end, along each end's own direction.
    for (const std::size_t k : {5u, 6u}) {
        // The higher end is the cut at radius 20.01, so both lifted poses stand at 20.01 + 0.5 =
        // 20.51, although the run comes down to 10.5. The tolerance leaves room for float
        // coordinates.
        EXPECT_NEAR(machineZ(poses[k]), 20.51, 2e-5) << k;
        EXPECT_TRUE(poses[k].rapid && poses[k].link && poses[k].continuousCheck) << k;
        EXPECT_EQ(poses[k].layer, 2) << k;
    }
    // The lift happens at the height along the axis where the run starts (50), and the transfer
    // ends above the place where it comes down (10).
    EXPECT_EQ(poses[5].position.z, 50.0f);
    EXPECT_EQ(poses[6].position.z, 10.0f);
    EXPECT_TRUE(samePose(poses[7], loweredEnd));
    for (std::size_t k = 8; k < 12; ++k)
        EXPECT_TRUE(samePose(poses[k], before[k + 2])) << k;
}

// A hop over the big section from a cut 0.3 mm off it to the run's last
// rapid, which stands low over the next layer. Proven against the part
// alone every hop is shortened; against the stock still standing (the part
// grown by the 0.2 mm the next layer carries) a hop ending inside that
// allowance keeps its full retract.
TEST(StandingStockRapids, ShortenedRetractsClearTheAllowanceStillToFinish)
{
    // The hop ends 0.15 mm or 0.5 mm off the radius 20 section. With an allowance of 0.2 the first
    // end lies inside the standing stock and the second clears it; with no allowance 0.15 is
    // enough.
    const struct
    {
        double endRadius, allowance;
        bool direct;
    } cases[] = {
        {20.15, 0.0, true},
        {20.15, 0.2, false},
        {20.5, 0.2, true},
    };
    for (const auto& c : cases) {
        std::vector<ToolCollision::FinishLayerPose> poses = {
            rapidAt(60, 45, 0), cutAt(20.3, 45, 0),          rapidAt(60, 45, 0),
            rapidAt(60, 55, 0), rapidAt(c.endRadius, 55, 1), cutAt(c.endRadius, 55, 1)};
        const std::vector<ToolCollision::FinishLayerPose> before = poses;
        const FourAxisFinishing::FinishRetractionStats stats =
            FourAxisFinishing::ShortenRetractions(
                poses, retractShaft(), retractShapes::sixMillimetreBall(), 0.005, c.allowance);
        EXPECT_EQ(stats.direct, c.direct ? 1u : 0u) << c.endRadius << " " << c.allowance;
        if (!c.direct) {
            // A lowered transfer is no way out here, because it would come down to the same end
            // pose, which itself lies inside the allowance.
            EXPECT_EQ(stats.originalFallback, 1u);
            EXPECT_TRUE(sameRoute(poses, before));
        }
    }
}

TEST(FinishRetraction, ListsWithoutRunsAreUntouched)
{
    // An empty list, cuts with no rapid between them, and rapids only before the first and after
    // the last cut: none holds a run, so no outcome may be counted.
    const std::vector<std::vector<ToolCollision::FinishLayerPose>> routes = {
        {},
        {cutAt(20.01, 45), cutAt(20.01, 46)},
        {rapidAt(60, 45), rapidAt(21, 45), cutAt(20.01, 45), rapidAt(60, 45)},
    };
    for (const std::vector<ToolCollision::FinishLayerPose>& route : routes) {
        std::vector<ToolCollision::FinishLayerPose> poses = route;
        const FourAxisFinishing::FinishRetractionStats stats =
            FourAxisFinishing::ShortenRetractions(poses, retractShaft(),
                                                  retractShapes::sixMillimetreBall(), 0.005, 0.0);
        EXPECT_EQ(stats.direct + stats.lowered + stats.originalFallback, 0u);
        EXPECT_TRUE(sameRoute(poses, route));
    }
}

TEST(FinishRetraction, LowerTransfersAreTriedInTableOrderBelowTheRunsTop)
{
    // P0 at machine Z 20 and P1 at machine Z 20 (turned 40 degrees), the run
    // reaching 35: lifts 0.5, 2, 5 and 10 stay below 34.99, 20 does not.
    const ToolCollision::FinishLayerPose p0 = routePose(20, 10, false, 3, 10.0);
    const ToolCollision::FinishLayerPose p1 = routePose(20, 20, true, 4, 50.0);
    std::vector<ToolCollision::FinishLayerPose> poses = {p0, routePose(35, 10, true, 3, 10.0),
                                                         routePose(35, 20, true, 4, 50.0), p1,
                                                         routePose(19, 20, false, 4, 50.0)};
    const std::vector<ToolCollision::FinishLayerPose> before = poses;
    std::vector<double> tried;
    std::vector<ToolCollision::FinishLayerPose> lifted;
    // The callback refuses every move, so each candidate is given up at its first leg, which
    // starts at P0. What it records is therefore the full list of candidates in the order they are
    // tried.
    const FourAxisFinishing::FinishRetractionStats stats = FourAxisFinishing::ShortenRetractions(
        poses, [&](const ToolCollision::FinishLayerPose& from,
                   const ToolCollision::FinishLayerPose& to, double& length) {
            EXPECT_TRUE(samePose(from, p0));
            tried.push_back(machineZ(to));
            lifted.push_back(to);
            length += 1.0;
            return false;
        });
    EXPECT_EQ(stats.originalFallback, 1u);
    EXPECT_TRUE(sameRoute(poses, before));
    // The first entry is the direct hop to P1 itself at 20; the others are the higher end, 20,
    // plus the lifts 0.5, 2, 5 and 10. A lift of 20 would reach 40, above the run's old top.
    const std::vector<double> expected = {20.0, 20.5, 22.0, 25.0, 30.0};
    ASSERT_EQ(tried.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(tried[k], expected[k], 2e-5) << k;
    // Starts at 1 because entry 0 is the direct hop, which ends at P1, 40 degrees round from P0,
    // and so is not a lift along P0's direction.
    for (std::size_t k = 1; k < lifted.size(); ++k) {
        // Moved along P0's own direction: nothing changes across it.
        const glm::dvec3 across(-p0.direction.y, p0.direction.x, 0.0);
        EXPECT_NEAR(glm::dot(glm::dvec3(lifted[k].position - p0.position), across), 0.0, 1e-5);
        EXPECT_EQ(lifted[k].direction, p0.direction);
        EXPECT_EQ(lifted[k].layer, 4);
        EXPECT_TRUE(lifted[k].rapid && lifted[k].link && lifted[k].continuousCheck);
    }
}

TEST(FinishRetraction, AThrowingRunLeavesTheListUnchanged)
{
    const int threads = omp_get_max_threads();
    for (const int count : {1, 4}) {
        omp_set_num_threads(count);
        std::vector<ToolCollision::FinishLayerPose> poses = threeRunRoute();
        const std::vector<ToolCollision::FinishLayerPose> before = poses;
        // The second and third runs start on layers 1 and 2 and throw.
        std::string message;
        try {
            // The first run starts on layer 0 and succeeds, yet its shorter form must not reach
            // the list once another run has thrown. The callback captures nothing, so calls from
            // several threads share no state.
            FourAxisFinishing::ShortenRetractions(
                poses, [](const ToolCollision::FinishLayerPose& from,
                          const ToolCollision::FinishLayerPose&, double& length) {
                    if (from.layer > 0)
                        throw std::runtime_error("run from layer " + std::to_string(from.layer));
                    length += 1.0;
                    return true;
                });
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        // The earliest run in route order decides the message at either thread count, not the one
        // that happens to fail first.
        EXPECT_EQ(message, "run from layer 1") << count;
        EXPECT_TRUE(sameRoute(poses, before)) << count;
    }
    // The thread count outlives the test, so without this later tests would run with the last
    // value set here.
    omp_set_num_threads(threads);
}

TEST(FinishRetraction, SameRouteAtOneAndFourThreads)
{
    const int threads = omp_get_max_threads();
    std::vector<ToolCollision::FinishLayerPose> route;
    for (int k = 0; k < 4; ++k) {
        const std::vector<ToolCollision::FinishLayerPose> part = threeRunRoute();
        route.insert(route.end(), part.begin(), part.end());
    }
    std::vector<ToolCollision::FinishLayerPose> one = route, four = route;
    omp_set_num_threads(1);
    const FourAxisFinishing::FinishRetractionStats a = FourAxisFinishing::ShortenRetractions(
        one, retractShaft(), retractShapes::sixMillimetreBall(), 0.005, 0.0);
    omp_set_num_threads(4);
    const FourAxisFinishing::FinishRetractionStats b = FourAxisFinishing::ShortenRetractions(
        four, retractShaft(), retractShapes::sixMillimetreBall(), 0.005, 0.0);
    omp_set_num_threads(threads);
    EXPECT_TRUE(sameRoute(one, four));
    EXPECT_EQ(a.direct, b.direct);
    EXPECT_EQ(a.lowered, b.lowered);
    EXPECT_EQ(a.originalFallback, b.originalFallback);
    // Each of the four copies holds 3 runs, and at each of the 3 joins the final retract of one
    // copy and the approach of the next form another run between two cuts: 4 * 3 + 3 = 15.
    EXPECT_EQ(a.direct + a.lowered + a.originalFallback, 15u);
}

} // namespace
