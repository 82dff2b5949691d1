// A job in the exporter's format (header with STOCK, ORIGIN and TOOL lines,
// toolpath start markers, tool changes, coolant and laser-mode words, the
// thumbnail block) run through the simulation to its final surface.
#include "simulation/MillingTridexel.h"
#include "tests/simulation/ReaderTestSupport.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cmath>

using tridexel::MillingTridexel;
using Status = tridexel::MillingTridexel::Status;

TEST(CamJobTriDexel, PlateJobRunsToItsFinalSurface)
{
    MillingTridexel sim;
    MillingTridexel::LoadOptions options;
    options.centreForDisplay = true;
    sim.load(brenwick::test::simulationFixture("plate-job.nc"), 0.5, options);
    ASSERT_TRUE(testwait::pollUntil("loaded", [&] {
        const Status s = sim.status();
        return s.ready || s.failed;
    }));
    Status s = sim.status();
    ASSERT_TRUE(s.ready) << s.message;
    // The STOCK and ORIGIN lines place the 100 x 60 x 10 block.
    EXPECT_EQ(s.stockMin, glm::vec3(0, 0, -10));
    EXPECT_EQ(s.stockMax, glm::vec3(100, 60, 0));
    EXPECT_EQ(glm::vec3(s.stockTransform[3]), glm::vec3(-50, -30, 5));
    // The first move uses tool 1, the flat 6 mm end mill.
    EXPECT_EQ(s.toolNumber, 1);
    EXPECT_FALSE(s.toolRoundTip);
    EXPECT_FLOAT_EQ(s.toolDiameter, 6.0f);

    sim.play();
    ASSERT_TRUE(testwait::pollUntil("finished", [&] {
        const Status st = sim.status();
        return st.failed || (st.ready && !st.playing && st.currentMove >= st.totalMoves);
    }));
    tridexel::SurfaceMesh mesh;
    ASSERT_TRUE(sim.consumeSurface(mesh, s));
    EXPECT_EQ(s.message, "Simulation complete");
    // The last move is the ball end's: tool 2, 3 mm.
    EXPECT_EQ(s.toolNumber, 2);
    EXPECT_TRUE(s.toolRoundTip);
    EXPECT_FLOAT_EQ(s.toolDiameter, 3.0f);

    const double tol = 0.35 * 0.5 + 1e-4;
    float lowest = 0.0f;
    bool contourFloor = false;
    bool pocketBottom = false;
    for (const auto& v : mesh.vertices) {
        const glm::vec3 p = v.position;
        lowest = std::min(lowest, p.z);
        // The contour's floor at depth 2 along its square 10..90 x 10..50.
        if (std::fabs(p.z + 2.0f) < tol && std::fabs(p.y - 10.0f) < 1.0f && p.x > 20 && p.x < 80) {
            contourFloor = true;
        }
        // The ball's circles bottom out at depth 4 around (50, 30), radius 10.
        if (p.z < -3.5f && std::fabs(std::hypot(p.x - 50.0f, p.y - 30.0f) - 10.0f) < 1.5f) {
            pocketBottom = true;
        }
        // The top stays whole away from the cuts: outside the contour's
        // band, and the area inside it but away from the circle.
        const double fromSquare = std::min({std::fabs(p.x - 10.0f), std::fabs(p.x - 90.0f),
                                            std::fabs(p.y - 10.0f), std::fabs(p.y - 50.0f)});
        const bool insideSquare = p.x > 10 && p.x < 90 && p.y > 10 && p.y < 50;
        const double fromCircle = std::fabs(std::hypot(p.x - 50.0f, p.y - 30.0f) - 10.0f);
        if (fromSquare > 3.0 + 1.0 && (!insideSquare || fromCircle > 1.5 + 1.0) && p.z > -9.5f &&
            v.normal.z > 0.99f) {
            EXPECT_NEAR(p.z, 0.0f, 1e-4f) << p.x << ", " << p.y;
        }
    }
    EXPECT_TRUE(contourFloor);
    EXPECT_TRUE(pocketBottom);
    // Nothing below the deepest cut away from the block's own sides and bottom.
    for (const auto& v : mesh.vertices) {
        const glm::vec3 p = v.position;
        if (p.z > -9.5f && p.x > 1 && p.x < 99 && p.y > 1 && p.y < 59) {
            EXPECT_GT(v.position.z, -4.0f - tol);
        }
    }
    EXPECT_GE(lowest, -10.0f);
}
