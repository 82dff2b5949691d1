// The width of a band between two rails: chord and support-setback widths,
// constant, growing and shared-vertex bands, and every early failure.

#include "cad/step/StepCarrierWidth.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace StepFaceSelection;

// A rail through the points, one straight edge per pair.
CarrierBoundaryRun rail(const std::vector<gp_Pnt>& points)
{
    CarrierBoundaryRun run;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        CarrierBoundaryEdge e;
        e.edge = BRepBuilderAPI_MakeEdge(points[i], points[i + 1]).Edge();
        e.length = points[i].Distance(points[i + 1]);
        run.edges.push_back(e);
    }
    return run;
}

struct Measured
{
    bool ok = false;
    double width = -1.0;
    glm::dvec3 a{-1.0};
    glm::dvec3 b{-1.0};
    std::vector<glm::dvec3> vectors;
    CarrierWidthReport report;
};

Measured measure(const CarrierBoundaryRun& a, const CarrierBoundaryRun& b, bool setback = false,
                 glm::dvec3 nA = glm::dvec3(0.0), glm::dvec3 nB = glm::dvec3(0.0),
                 bool shared = false)
{
    Measured m;
    m.vectors = {glm::dvec3(9.0)}; // cleared by every call
    m.ok = measureCarrierGroupWidth(a, b, setback, nA, nB, shared, m.width, m.a, m.b, m.vectors,
                                    m.report);
    return m;
}

TEST(CarrierWidth, ParallelRailsTwoApartAreTwoWide)
{
    const Measured m = measure(rail({{0, 0, 0}, {10, 0, 0}}), rail({{0, 2, 0}, {10, 2, 0}}));
    ASSERT_TRUE(m.ok);
    EXPECT_STREQ(m.report.status, "ok");
    EXPECT_STREQ(m.report.metricKind, "boundary_chord");
    EXPECT_NEAR(m.width, 2.0, 1e-9);
    EXPECT_NEAR(m.report.exactWidth, 2.0, 1e-9);
    EXPECT_NEAR(m.report.widthTolerance, 0.1, 1e-9);
    // The exact pair and five samples on each rail's edge.
    EXPECT_EQ(m.vectors.size(), 11u);
    EXPECT_NEAR(m.a.y, 0.0, 1e-9);
    EXPECT_NEAR(m.b.y, 2.0, 1e-9);
}

TEST(CarrierWidth, SetbacksAlongPerpendicularSupportsTakeTheLarger)
{
    // Support planes z = const (normal +z) and x = const (normal +x): the
    // separation (1, 0, -2) sets back 1 along the first and 2 along the second.
    const Measured m = measure(rail({{0, 0, 0}, {0, 10, 0}}), rail({{1, 0, -2}, {1, 10, -2}}), true,
                               {0, 0, 3}, {0.5, 0, 0});
    ASSERT_TRUE(m.ok);
    EXPECT_STREQ(m.report.status, "ok");
    EXPECT_STREQ(m.report.metricKind, "support_setback");
    EXPECT_NEAR(m.width, 2.0, 1e-9);
    // Both components of the exact pair and of each of the ten samples.
    EXPECT_EQ(m.vectors.size(), 22u);
}

TEST(CarrierWidth, StatusTellsConstantFromGrowingBands)
{
    const struct
    {
        double endWidth;
        const char* status;
    } cases[] = {{3.0, "ok_variable_group_width"}, {1.04, "ok"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const Measured m =
            measure(rail({{0, 0, 0}, {10, 0, 0}}), rail({{0, 1, 0}, {10, c.endWidth, 0}}));
        ASSERT_TRUE(m.ok);
        EXPECT_STREQ(m.report.status, c.status);
        EXPECT_GT(m.report.maxSampledWidth, m.report.minSampledWidth);
        EXPECT_EQ(m.width, m.report.maxSampledWidth);
    }
}

TEST(CarrierWidth, RailsMeetingAtTheirEndsOnlyWhenSharedVerticesAreExpected)
{
    const CarrierBoundaryRun straight = rail({{0, 0, 0}, {10, 0, 0}});
    const CarrierBoundaryRun bent = rail({{0, 0, 0}, {5, 2, 0}, {10, 0, 0}});
    const Measured touching = measure(straight, bent);
    EXPECT_FALSE(touching.ok);
    EXPECT_STREQ(touching.report.status, "exact_distance_too_small");
    EXPECT_EQ(touching.width, -1.0);
    EXPECT_TRUE(touching.vectors.empty());

    const Measured shared = measure(straight, bent, false, {}, {}, true);
    ASSERT_TRUE(shared.ok);
    EXPECT_STREQ(shared.report.status, "ok_shared_vertex_variable_width");
    EXPECT_EQ(shared.report.exactWidth, 0.0);
    EXPECT_NEAR(shared.width, 2.0, 0.05);
}

TEST(CarrierWidth, EarlyFailuresLeaveTheOutputs)
{
    const CarrierBoundaryRun a = rail({{0, 0, 0}, {10, 0, 0}});
    const Measured empty = measure(a, CarrierBoundaryRun());
    EXPECT_FALSE(empty.ok);
    EXPECT_STREQ(empty.report.status, "compound_build_failed");
    EXPECT_EQ(empty.report.exactDistance, 0.0);
    EXPECT_EQ(empty.report.maxSampledWidth, 0.0);
    EXPECT_TRUE(empty.vectors.empty());

    // Parallel supports have no common line to set back across.
    const Measured parallel = measure(a, rail({{0, 2, 0}, {10, 2, 0}}), true, {0, 0, 1}, {0, 0, 2});
    EXPECT_FALSE(parallel.ok);
    EXPECT_STREQ(parallel.report.status, "exact_metric_failed");
    EXPECT_NEAR(parallel.report.exactDistance, 2.0, 1e-9);
    EXPECT_EQ(parallel.width, -1.0);
    EXPECT_TRUE(parallel.vectors.empty());
}

} // namespace
