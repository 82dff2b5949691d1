// Circle fitting on point sets: the least-squares fit in a plane, the
// coverage test round a centre and the detector with its fallbacks.

#include "toolpath/special/PointCircleFit.h"
#include "geometry/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Points sampled from a known circle are fitted, tested for coverage and run through the detector,
// and the results are compared with that circle. The ring helper steps by span / count and leaves
// out the end angle, so a full turn does not repeat its first point and an arc stops one step
// short of its span.
std::vector<glm::vec3> ring(glm::vec3 centre, float r, int count, double from = 0.0,
                            double span = 2.0 * Math::kPi)
{
    std::vector<glm::vec3> points;
    for (int k = 0; k < count; ++k) {
        const double a = from + span * k / count;
        points.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a), centre.z);
    }
    return points;
}

TEST(PointCircleFit, FitsACircleInThePlaneOfTheNormal)
{
    const glm::vec3 centre(1, 2, 3);
    // The second normal has length 5, so the fit may not rely on a unit normal.
    for (const glm::vec3 normal : {glm::vec3(0, 0, 1), glm::vec3(0, 0, 5)}) {
        glm::vec3 found(0.0f);
        double radius = 0.0;
        ASSERT_TRUE(FitCircleFromPoints3D(ring(centre, 5, 12), normal, found, radius, nullptr));
        EXPECT_NEAR(radius, 5.0, 1e-4);
        EXPECT_NEAR(found.x, 1.0f, 1e-4);
        EXPECT_NEAR(found.y, 2.0f, 1e-4);
        EXPECT_NEAR(found.z, 3.0f, 1e-4);
    }

    // A wall lying along y: the circle in x and z.
    std::vector<glm::vec3> side;
    for (const glm::vec3& p : ring(glm::vec3(0), 2, 16))
        side.emplace_back(p.x + 4, 7, p.y - 1);
    glm::vec3 found(0.0f);
    double radius = 0.0;
    ASSERT_TRUE(FitCircleFromPoints3D(side, glm::vec3(0, 1, 0), found, radius, nullptr));
    EXPECT_NEAR(radius, 2.0, 1e-4);
    EXPECT_NEAR(found.x, 4.0f, 1e-4);
    EXPECT_NEAR(found.z, -1.0f, 1e-4);
}

TEST(PointCircleFit, TooFewOrCollinearPointsLeaveTheOutputs)
{
    const std::vector<std::vector<glm::vec3>> cases = {
        {{0, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}},
    };
    for (const auto& points : cases) {
        // The sevens are markers: a refused fit must leave them untouched, hence the exact
        // comparisons below.
        glm::vec3 centre(7, 7, 7);
        double radius = 7.0;
        double rms = 7.0;
        EXPECT_FALSE(FitCircleFromPoints3D(points, glm::vec3(0, 0, 1), centre, radius, &rms));
        EXPECT_EQ(centre, glm::vec3(7, 7, 7));
        EXPECT_EQ(radius, 7.0);
        EXPECT_EQ(rms, 7.0);
    }
}

TEST(PointCircleFit, AnOutlierFailsTheErrorTestButTheCircleIsWritten)
{
    std::vector<glm::vec3> points = ring(glm::vec3(0), 1, 8);
    points.emplace_back(3, 0, 0);
    glm::vec3 centre(0.0f);
    double radius = 0.0;
    double rms = 0.0;
    EXPECT_FALSE(FitCircleFromPoints3D(points, glm::vec3(0, 0, 1), centre, radius, &rms));
    // Least squares on x² + y² + Dx + Ey + F = 0 over the nine points puts the centre at x = 8/9
    // and the radius near 1.444.
    EXPECT_NEAR(radius, 1.44, 0.01);
    EXPECT_NEAR(rms, 0.64, 0.01);
    EXPECT_GT(centre.x, 0.0f); // drawn towards the outlier
    // Without the error asked for, the same circle is accepted.
    EXPECT_TRUE(FitCircleFromPoints3D(points, glm::vec3(0, 0, 1), centre, radius, nullptr));
}

TEST(PointCircleFit, CoverageRoundTheCentre)
{
    const double quarter = Math::kPi / 2.0;
    struct Case
    {
        const char* name;
        std::vector<glm::vec3> points;
        bool surrounds;
    };
    // The limit of a quarter turn applies to the widest gap. 30 points over 1.6 pi end at 1.547 pi
    // and leave 0.453 pi open, within 0.5 pi; 31 points over 1.5 pi leave 0.548 pi, beyond it.
    const std::vector<Case> cases = {
        {"eight points at 45 degrees", ring(glm::vec3(0), 1, 8), true},
        {"one half only", ring(glm::vec3(0), 1, 9, 0.0, M_PI * 8.0 / 9.0), false},
        {"two points", {{1, 0, 0}, {-1, 0, 0}}, false},
        {"a gap of 0.45 pi", ring(glm::vec3(0), 1, 30, 0.0, 1.6 * M_PI), true},
        {"a gap of 0.55 pi", ring(glm::vec3(0), 1, 31, 0.0, 1.5 * M_PI), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointsDistributedOverHalfCircle(c.points, glm::vec3(0), quarter), c.surrounds)
            << c.name;
}

TEST(PointCircleFit, DetectorChecksTheRadiusAndFallsBackToTheBoxCentre)
{
    const glm::vec3 centre(10, 20, 0);
    std::vector<glm::vec3> full = ring(centre, 5, 16);
    glm::vec3 found(0.0f);
    double radius = 0.0;
    ASSERT_TRUE(DetectCircleCenterFromPoints(full, false, glm::vec3(5, 15, 0), glm::vec3(15, 25, 0),
                                             -3.0, found, radius));
    EXPECT_NEAR(found.x, 10.0f, 1e-4);
    EXPECT_NEAR(found.y, 20.0f, 1e-4);
    // An accepted fit takes its Z from the height argument, not from the points at Z 0.
    EXPECT_EQ(found.z, -3.0f);
    EXPECT_NEAR(radius, 5.0, 1e-4);

    // Mean box extent 1 and 30: radius 5 is implausible for both.
    EXPECT_FALSE(DetectCircleCenterFromPoints(full, false, glm::vec3(0), glm::vec3(1, 1, 0), 0.0,
                                              found, radius));
    // The radius is bounded on both sides: 5 is too large for the box above and too small for this
    // one.
    EXPECT_FALSE(DetectCircleCenterFromPoints(full, false, glm::vec3(0), glm::vec3(60, 60, 0), 0.0,
                                              found, radius));

    // A quarter of the circle: the fitted radius, the box centre.
    const std::vector<glm::vec3> quarter = ring(centre, 5, 10, 0.0, Math::kPi / 2.0);
    // Cleared because the first call left 5 here, which would hide a fallback that does not write
    // the radius.
    radius = 0.0;
    ASSERT_TRUE(DetectCircleCenterFromPoints(quarter, false, glm::vec3(10, 20, 0),
                                             glm::vec3(15, 25, 2), 0.0, found, radius));
    // The ten points stop at 81 degrees, so the box gives the centre: (10 + 15) / 2, (20 + 25) /
    // 2, (0 + 2) / 2. Z too is the box's middle, not the height argument 0.
    EXPECT_EQ(found, glm::vec3(12.5f, 22.5f, 1.0f));
    EXPECT_NEAR(radius, 5.0, 1e-3);
}

} // namespace
