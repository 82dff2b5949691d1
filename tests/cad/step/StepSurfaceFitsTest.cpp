// The numeric kernels that recognise surfaces from a face group's triangles:
// perpendiculars, eigenvectors, the least-squares solve, circle, cone,
// sphere and torus fits, and the cylinder axis search of a face group.

#include "cad/step/StepSurfaceFits.h"
#include "cad/step/StepFaceSelection.h"
#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace StepFaceSelection;

// The normal statistics of a triangle list, as a face group gathers them.
struct GroupStats
{
    double area = 0.0;
    // Sum of the raw cross products, so a triangle counts with twice its area. Around a closed
    // ring the sideways parts cancel.
    glm::dvec3 normalSum{0.0};
    // Sum of the outer products of the unit normals, weighted by twice the area like normalSum.
    // Its trace is therefore 2 x area, a ratio to keep when the weights are changed.
    glm::dmat3 normalScatter{0.0};
    std::vector<glm::dvec3> points; // distinct corners
};

// The corners come three to a triangle and repeat where triangles meet. The points are passed
// separately so that a shared corner counts once in the fits and does not pull the mean.
GroupStats statsOf(const std::vector<glm::dvec3>& corners, const std::vector<glm::dvec3>& points)
{
    GroupStats s;
    // Written as i + 2 < size because size - 2 would wrap round for an empty list. A list without
    // triangles gives zero sums.
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const glm::dvec3 n = glm::cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i]);
        const double length = glm::length(n);
        // A triangle without area has no normal; skipping it keeps the divisions by its length
        // from producing NaN.
        if (length <= 1e-15)
            continue;
        s.area += length / 2.0;
        s.normalSum += n;
        s.normalScatter += length * glm::outerProduct(n / length, n / length);
    }
    s.points = points;
    return s;
}

// A surface of revolution r(h) about +z sampled on a grid of `around` by
// `along` cells, h from h0 to h1: triangles with outward normals and the
// grid points.
template <typename Radius>
GroupStats revolution(Radius radius, double h0, double h1, int around, int along,
                      double turn = 2.0 * Math::kPi)
{
    std::vector<glm::dvec3> grid;
    auto at = [&](int i, int j) {
        // Column `around` of a full turn falls on column 0 again, which closes the surface without
        // special handling in the triangle loop.
        const double t = turn * i / around;
        const double h = h0 + (h1 - h0) * j / along;
        const double r = radius(h);
        return glm::dvec3(r * std::cos(t), r * std::sin(t), h);
    };
    std::vector<glm::dvec3> corners;
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < along; ++j) {
            // With a and b on the lower ring and c and d above them, a, b, c turns
            // counter-clockwise seen from outside, so both triangles of the cell have normals
            // pointing away from the axis.
            const glm::dvec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            corners.insert(corners.end(), {a, b, c, a, c, d});
        }
    // In a full turn the last column would repeat the first, so it is left out to keep the points
    // distinct; a partial turn has a real edge there and keeps it. A 64 x 4 full turn gives 512
    // triangles and 64 x 5 = 320 points.
    const int last = turn < 2.0 * Math::kPi ? around : around - 1;
    for (int i = 0; i <= last; ++i)
        for (int j = 0; j <= along; ++j)
            grid.push_back(at(i, j));
    return statsOf(corners, grid);
}

// A 4 x 4 grid of squares in the plane z = 1.
GroupStats flatGrid()
{
    // Sixteen unit squares give 32 triangles, an area of 16 and 25 points. The normals are all (0,
    // 0, 1), so their sum is (0, 0, 32).
    std::vector<glm::dvec3> corners, points;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const glm::dvec3 a(i, j, 1), b(i + 1, j, 1), c(i + 1, j + 1, 1), d(i, j + 1, 1);
            corners.insert(corners.end(), {a, b, c, a, c, d});
        }
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            points.push_back({i, j, 1});
    return statsOf(corners, points);
}

// Needs at least one point: an empty list would divide zero by zero.
glm::dvec3 meanOf(const std::vector<glm::dvec3>& points)
{
    glm::dvec3 sum(0.0);
    for (const glm::dvec3& p : points)
        sum += p;
    return sum / static_cast<double>(points.size());
}

// The fits work on points relative to an origin, usually the mean, and receive that origin as a
// separate argument to place their results.
std::vector<glm::dvec3> minus(const std::vector<glm::dvec3>& points, const glm::dvec3& origin)
{
    std::vector<glm::dvec3> out;
    for (const glm::dvec3& p : points)
        out.push_back(p - origin);
    return out;
}

// Distance of the farthest point from the origin, which is the group's size when the points are
// centred. Zero for an empty list.
double largestLength(const std::vector<glm::dvec3>& points)
{
    double s = 0.0;
    for (const glm::dvec3& p : points)
        s = std::max(s, glm::length(p));
    return s;
}

void expectNear(const glm::dvec3& actual, const glm::dvec3& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(StepSurfaceFits, PerpendicularUnitVectorPicksTheAxisOfTheSmallestComponent)
{
    const double h = 1.0 / std::sqrt(2.0);
    // The expected vectors equal the normalised cross product of the direction with the helping
    // axis, and a tie goes to the lower index. For (0, 0, 1), x and y tie, x helps, and z cross x
    // gives (0, 1, 0). The signs are part of the check.
    const struct
    {
        glm::dvec3 direction;
        glm::dvec3 expected;
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, -1}},
        // |x| = |y| > |z|: the z axis helps.
        {glm::normalize(glm::dvec3(1, 1, 0.5)), {h, -h, 0}},
        // |x| = |y| = |z|: the x axis helps.
        {glm::normalize(glm::dvec3(1, 1, 1)), {0, h, -h}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.direction.x << " " << c.direction.y << " " << c.direction.z);
        expectNear(perpendicularUnitVector(c.direction), c.expected, 1e-12);
    }
}

TEST(StepSurfaceFits, SmallestEigenvectorKeepsTheLowerIndexOnTies)
{
    glm::dvec3 v(7.0);
    ASSERT_TRUE(smallestEigenvector(
        glm::dmat3(glm::dvec3(2, 0, 0), glm::dvec3(0, 2, 0), glm::dvec3(0, 0, 5)), v));
    // The values are 2, 2 and 5, and of the equal pair x is expected. An eigenvector's sign is
    // arbitrary, hence the absolute value.
    EXPECT_NEAR(std::abs(v.x), 1.0, 1e-12);
    // Values 3, 1, 1: of the two equal smallest the decomposition's lower
    // index wins, whichever axis it stands for.
    const glm::dmat3 tie(glm::dvec3(3, 0, 0), glm::dvec3(0, 1, 0), glm::dvec3(0, 0, 1));
    glm::dvec3 values;
    glm::dvec3 vectors[3];
    ASSERT_TRUE(decomposeSymmetric(tie, values, vectors));
    // The order in which the decomposition lists its values is not assumed. If the 3 stands first,
    // the first of the two ones is at index 1, otherwise at index 0.
    const int lower = values[0] == 1.0 ? 0 : 1;
    ASSERT_TRUE(smallestEigenvector(tie, v));
    EXPECT_NEAR(std::abs(glm::dot(v, vectors[lower])), 1.0, 1e-12);
    // A general symmetric matrix: the vector of the smallest value.
    const glm::dmat3 rotation(glm::rotate(glm::dmat4(1.0), 0.7, glm::dvec3(1, 2, 3)));
    // Built as R D R^T with D = diag(4, 0.5, 9), so the eigenvectors are the columns of the
    // rotation and the smallest value, 0.5, belongs to the second one.
    const glm::dmat3 m =
        rotation * glm::dmat3(glm::dvec3(4, 0, 0), glm::dvec3(0, 0.5, 0), glm::dvec3(0, 0, 9)) *
        glm::transpose(rotation);
    ASSERT_TRUE(smallestEigenvector(m, v));
    EXPECT_NEAR(std::abs(glm::dot(v, rotation[1])), 1.0, 1e-9);
}

TEST(StepSurfaceFits, SolveLeastSquaresRefusesWhatItCannotSolve)
{
    std::vector<double> x;
    // Refused in turn: no rows at all, three rows for four unknowns, and a system whose solution
    // 1e200 / 1e-200 = 1e400 is beyond the range of a double.
    EXPECT_FALSE(solveLeastSquares({}, {}, x));
    EXPECT_FALSE(solveLeastSquares({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, {1, 2, 3}, x));
    EXPECT_FALSE(solveLeastSquares({{1e-200}}, {1e200}, x));
    // An overdetermined line through (0, 1), (1, 3), (2, 5).
    ASSERT_TRUE(solveLeastSquares({{0, 1}, {1, 1}, {2, 1}}, {1, 3, 5}, x));
    ASSERT_EQ(x.size(), 2u);
    EXPECT_NEAR(x[0], 2.0, 1e-12);
    EXPECT_NEAR(x[1], 1.0, 1e-12);
}

TEST(StepSurfaceFits, CylinderAboutAnAxisFitsTheCircleOrStaysInfinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const std::vector<glm::dvec3>& degenerate :
         {std::vector<glm::dvec3>{}, std::vector<glm::dvec3>{{0, 0, 1}, {0, 0, 4}, {0, 0, -2}}}) {
        // Seen along z, the three points on the axis fall on one spot, which fixes no circle, just
        // as the empty list does. The result keeps its infinite deviations and so loses any
        // comparison with a finite fit.
        const CylinderFitResult fit = fitCylinderWithAxis(degenerate, {0, 0, 1});
        EXPECT_EQ(fit.meanSquaredDeviation, inf);
        EXPECT_EQ(fit.maxDeviation, inf);
        EXPECT_EQ(fit.radius, 0.0);
        EXPECT_EQ(fit.axis, glm::dvec3(0.0));
        EXPECT_EQ(fit.center, glm::dvec3(0.0));
    }
    std::vector<glm::dvec3> points;
    for (int i = 0; i < 12; ++i)
        for (double z : {0.0, 10.0}) {
            const double t = 2.0 * Math::kPi * i / 12.0 + 0.1;
            points.push_back({1 + 5 * std::cos(t), 2 + 5 * std::sin(t), z});
        }
    const CylinderFitResult fit = fitCylinderWithAxis(points, {0, 0, 1});
    EXPECT_NEAR(fit.radius, 5.0, 1e-9);
    EXPECT_NEAR(fit.maxDeviation, 0.0, 1e-9);
    // The deviation is squared here, so 1e-18 matches the 1e-9 allowed for the largest one.
    EXPECT_NEAR(fit.meanSquaredDeviation, 0.0, 1e-18);
    // The centre has no part along the axis: its z is 0 although the points have a mean height of
    // 5.
    expectNear(fit.center, {1, 2, 0}, 1e-9);
    EXPECT_EQ(fit.axis, glm::dvec3(0, 0, 1));
}

// A cone of half-angle 30 degrees about +z with its apex at (2, -1, 3),
// heights 1 to 5 above the apex.
GroupStats cone30()
{
    const double t = std::tan(Math::kPi / 6.0);
    GroupStats s = revolution([t](double h) { return t * h; }, 1.0, 5.0, 64, 4);
    // Moving the cone changes neither its area nor its normals, so the points are the one part of
    // the statistics that has to be shifted.
    for (glm::dvec3& p : s.points)
        p += glm::dvec3(2, -1, 3);
    return s;
}

TEST(StepSurfaceFits, ConeFromNormalsFindsThe30DegreeCone)
{
    const GroupStats s = cone30();
    const glm::dvec3 m = meanOf(s.points);
    const std::vector<glm::dvec3> p = minus(s.points, m);
    StepFaceRecord record;
    // No axis is handed in, so the fit has to find it from the normals. The points go in relative
    // to their mean, and the mean goes along to place the origin.
    ASSERT_TRUE(fitConeFromNormals(record, s.area, s.normalSum, s.normalScatter, p, m, nullptr,
                                   largestLength(p)));
    EXPECT_EQ(record.surfaceKind, StepSurfaceKind::Cone);
    // Looser than the other checks because the normals belong to 64 flat sides. These lie nearer
    // the axis by cos(pi / 64), about 0.9988, which shifts the half-angle by roughly 5e-4.
    EXPECT_NEAR(record.semiAngle, Math::kPi / 6.0, 2e-3);
    expectNear(glm::dvec3(record.axis), {0, 0, 1}, 1e-4);
    // The origin is not the apex at z = 3 but the axis point at the wide end, 3 + 5 = 8, and the
    // radius below is the one at that height: 5 x tan 30 degrees, about 2.89.
    expectNear(glm::dvec3(record.origin), {2, -1, 8}, 1e-3);
    EXPECT_NEAR(record.radius, 5.0 * std::tan(Math::kPi / 6.0), 1e-3);
}

TEST(StepSurfaceFits, ConeFromNormalsRefusesOtherShapesAndLeavesTheRecord)
{
    StepFaceRecord untouched;
    untouched.surfaceKind = StepSurfaceKind::Other;
    // Checks two things at once: the fit says no, and the kind in the record is still the one it
    // came with. The mean and the size are taken anew for the given points.
    auto refuses = [&](const GroupStats& s, const glm::dvec3* axis) {
        const glm::dvec3 m = meanOf(s.points);
        const std::vector<glm::dvec3> p = minus(s.points, m);
        StepFaceRecord record = untouched;
        const bool accepted = fitConeFromNormals(record, s.area, s.normalSum, s.normalScatter, p, m,
                                                 axis, largestLength(p));
        EXPECT_EQ(record.surfaceKind, StepSurfaceKind::Other);
        return !accepted;
    };
    const glm::dvec3 up(0, 0, 1);
    // Flat: every normal along the axis.
    EXPECT_TRUE(refuses(flatGrid(), &up));
    // A cylinder: normals across the axis.
    EXPECT_TRUE(refuses(revolution([](double) { return 3.0; }, 0.0, 4.0, 32, 2), nullptr));
    // A half-angle of 0.005 rad.
    const double thin = std::tan(0.005);
    EXPECT_TRUE(
        refuses(revolution([thin](double h) { return thin * h; }, 1.0, 5.0, 64, 4), nullptr));
    // A point on the other nappe, 2 behind the apex.
    GroupStats behind = cone30();
    // The added point lies exactly on the mirrored half of the cone, at z = 1, so its distance to
    // the double cone is zero. What rules it out is the side of the apex it is on. The normals are
    // left unchanged.
    behind.points.push_back(glm::dvec3(2, -1, 3) +
                            glm::dvec3(2.0 * std::tan(Math::kPi / 6.0), 0.0, -2.0));
    EXPECT_TRUE(refuses(behind, nullptr));
}

std::vector<glm::dvec3> spherePoints(double radius, const glm::dvec3& centre, bool upperHalf)
{
    std::vector<glm::dvec3> points;
    // The poles are left out, since all 24 columns would meet there in one point. That makes 24 x
    // 11 = 264 points, from 15 to 165 degrees on a full sphere and down to 82.5 degrees on the
    // upper half.
    for (int i = 0; i < 24; ++i)
        for (int j = 1; j < 12; ++j) {
            const double t = 2.0 * Math::kPi * i / 24.0;
            const double phi = upperHalf ? 0.5 * Math::kPi * j / 12.0 : Math::kPi * j / 12.0;
            points.push_back(centre + radius * glm::dvec3(std::sin(phi) * std::cos(t),
                                                          std::sin(phi) * std::sin(t),
                                                          std::cos(phi)));
        }
    return points;
}

std::vector<glm::dvec3> torusPoints(double major, double minor, int around, int tube)
{
    std::vector<glm::dvec3> points;
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j) {
            const double t = 2.0 * Math::kPi * i / around;
            // The offset of 0.3 keeps the samples off the outermost circle of the tube, which
            // leaves room for the extra point of the 13-point case.
            const double s = 2.0 * Math::kPi * j / tube + 0.3;
            const double rho = major + minor * std::cos(s);
            points.push_back({rho * std::cos(t), rho * std::sin(t), minor * std::sin(s)});
        }
    return points;
}

StepFaceRecord fittedFrom(const std::vector<glm::dvec3>& points)
{
    StepFaceRecord record;
    // The fit leaves the kind alone when nothing matches, so reading Other afterwards means that
    // cone, sphere and torus were all refused.
    record.surfaceKind = StepSurfaceKind::Other;
    const glm::dvec3 m = meanOf(points);
    fitConeSphereOrTorus(record, minus(points, m), m);
    return record;
}

TEST(StepSurfaceFits, ConeSphereOrTorusRecognisesAHemisphereAndATorus)
{
    // The mean of a half sphere lies above its centre, so the centre has to come out of the fit
    // and cannot simply be the mean.
    const StepFaceRecord sphere = fittedFrom(spherePoints(2.0, {1, 2, 3}, true));
    EXPECT_EQ(sphere.surfaceKind, StepSurfaceKind::Sphere);
    EXPECT_NEAR(sphere.radius, 2.0, 1e-6);
    expectNear(glm::dvec3(sphere.origin), {1, 2, 3}, 1e-5);

    std::vector<glm::dvec3> ring = torusPoints(10.0, 2.0, 36, 12);
    for (glm::dvec3& p : ring)
        p += glm::dvec3(5, 0, -4);
    const StepFaceRecord torus = fittedFrom(ring);
    EXPECT_EQ(torus.surfaceKind, StepSurfaceKind::Torus);
    EXPECT_NEAR(torus.radius, 2.0, 1e-4);
    EXPECT_NEAR(torus.majorRadius, 10.0, 1e-4);
    expectNear(glm::dvec3(torus.origin), {5, 0, -4}, 1e-4);
    EXPECT_NEAR(std::abs(torus.axis.z), 1.0, 1e-6);

    const GroupStats cone = cone30();
    const StepFaceRecord quadricCone = fittedFrom(cone.points);
    EXPECT_EQ(quadricCone.surfaceKind, StepSurfaceKind::Cone);
    // Much tighter than in the fit from normals: here the points alone are used, and they lie on
    // the true cone, while the facets' normals do not.
    EXPECT_NEAR(quadricCone.semiAngle, Math::kPi / 6.0, 1e-6);
    expectNear(glm::dvec3(quadricCone.origin), {2, -1, 8}, 1e-4);
}

TEST(StepSurfaceFits, ConeSphereOrTorusLeavesTinyAndSparseGroupsAlone)
{
    const struct
    {
        const char* name;
        std::vector<glm::dvec3> points;
        int32_t kind;
    } cases[] = {
        {"all within 1e-8",
         {{0, 0, 0}, {1e-9, 0, 0}, {0, 1e-9, 0}, {0, 0, 1e-9}, {1e-9, 1e-9, 0}},
         StepSurfaceKind::Other},
        // Three points never reach a solve; four reach the sphere.
        {"3 sphere points", {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, StepSurfaceKind::Other},
        {"4 sphere points", {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {-2, 0, 0}}, StepSurfaceKind::Sphere},
        // Twelve torus points stop at the torus's first solve; thirteen pass.
        {"12 torus points", torusPoints(10.0, 2.0, 4, 3), StepSurfaceKind::Other},
        {"13 torus points",
         [] {
             std::vector<glm::dvec3> p = torusPoints(10.0, 2.0, 4, 3);
             // This point lies at distance 10 + 2 = 12 from the axis, on the outermost circle of
             // the same torus, and repeats none of the twelve samples.
             p.push_back({0.0, -12.0, 0.0});
             return p;
         }(),
         StepSurfaceKind::Torus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StepFaceRecord record;
        record.surfaceKind = StepSurfaceKind::Other;
        // The points go in as they are, with a zero origin, so they need not be centred on their
        // mean for the fit to work.
        fitConeSphereOrTorus(record, c.points, {0, 0, 0});
        EXPECT_EQ(record.surfaceKind, c.kind);
    }
}

// One point of a sphere pushed outward by `bump`: the largest residual is
// about the bump while the root mean square stays small.
int32_t sphereKindWithBump(double radius, double bump)
{
    std::vector<glm::dvec3> points = spherePoints(radius, {0, 0, 0}, false);
    // Scales the point along its own radius, from `radius` to `radius + bump`. With 264 points the
    // root mean square of the residuals is about bump / 16, so a limit on that alone would hardly
    // notice it.
    points[40] *= (radius + bump) / radius;
    StepFaceRecord record;
    record.surfaceKind = StepSurfaceKind::Other;
    fitConeSphereOrTorus(record, points, {0, 0, 0});
    return record.surfaceKind;
}

TEST(StepSurfaceFits, SphereToleranceFollowsTheScaleAboveItsFloor)
{
    // Scale 0.5: the floor of 0.001 holds; scale 100: 0.001 x 100 = 0.1.
    EXPECT_EQ(sphereKindWithBump(0.5, 0.0008), StepSurfaceKind::Sphere);
    // At scale 0.5 the scaled limit would be 0.0005, which the accepted bump of 0.0008 exceeds; so
    // the floor of 0.001 decides, and 0.0013 is above it.
    EXPECT_NE(sphereKindWithBump(0.5, 0.0013), StepSurfaceKind::Sphere);
    EXPECT_EQ(sphereKindWithBump(100.0, 0.09), StepSurfaceKind::Sphere);
    EXPECT_NE(sphereKindWithBump(100.0, 0.12), StepSurfaceKind::Sphere);
}

TEST(StepSurfaceFits, TorusToleranceNeverDropsBelowItsFloor)
{
    // A small torus (major 1, tube 0.3; scale 1.3): 0.001 x scale would be
    // 0.0013, but the floor of 0.005 holds.
    auto kindWithBump = [](double bump) {
        std::vector<glm::dvec3> points = torusPoints(1.0, 0.3, 36, 12);
        const glm::dvec3 p = points[100];
        // The nearest point on the tube's centre circle. Normalising is enough because the major
        // radius is 1; with another radius it would have to be multiplied in.
        const glm::dvec3 ring = glm::normalize(glm::dvec3(p.x, p.y, 0.0));
        points[100] += bump * glm::normalize(p - ring);
        StepFaceRecord record;
        record.surfaceKind = StepSurfaceKind::Other;
        fitConeSphereOrTorus(record, points, {0, 0, 0});
        return record.surfaceKind;
    };
    // A bump of 0.004 is three times the scaled limit of 0.0013 and passes thanks to the floor;
    // 0.008 is above the floor too.
    EXPECT_EQ(kindWithBump(0.004), StepSurfaceKind::Torus);
    EXPECT_NE(kindWithBump(0.008), StepSurfaceKind::Torus);
}

// Points of a cylinder of radius 2 about the x axis, from x = -5 to 5.
std::vector<glm::dvec3> barAlongX()
{
    // A sound cylinder of 16 x 5 = 80 points, so that a refusal in the test with the broken matrix
    // cannot be blamed on the points.
    std::vector<glm::dvec3> points;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j <= 4; ++j) {
            const double t = 2.0 * Math::kPi * i / 16.0;
            points.push_back({-5.0 + 2.5 * j, 2.0 * std::cos(t), 2.0 * std::sin(t)});
        }
    return points;
}

TEST(FaceGroupCylinder, ExactCylinderKeepsItsAxis)
{
    const glm::dmat3 tilt(glm::rotate(glm::dmat4(1.0), 0.4, glm::dvec3(1, 1, 0)));
    GroupStats s = revolution([](double) { return 4.0; }, -3.0, 6.0, 48, 3);
    for (glm::dvec3& p : s.points)
        p = tilt * p;
    // The normals turn with the points.
    s.normalScatter = tilt * s.normalScatter * glm::transpose(tilt);
    const std::vector<glm::dvec3> p = minus(s.points, meanOf(s.points));
    const std::optional<CylinderFitResult> fit =
        fitStepFaceGroupCylinder(p, s.normalScatter, s.area);
    ASSERT_TRUE(fit.has_value());
    // The tilted axis is the third column of the rotation. It can be met to 1e-12 because the flat
    // sides of the faceted cylinder are still exactly perpendicular to it, so the facets add no
    // error.
    EXPECT_NEAR(std::abs(glm::dot(fit->axis, tilt[2])), 1.0, 1e-12);
    EXPECT_NEAR(fit->radius, 4.0, 1e-9);
    EXPECT_LT(fit->maxDeviation, 1e-9);
}

TEST(FaceGroupCylinder, DegenerateGroupsComeBackUnrefinedOrEmpty)
{
    // The smallest value, 0.01, belongs to z, so an axis can be found. The five points coincide,
    // however, and give no circle about it: a result comes back, but with an infinite deviation.
    const glm::dmat3 m(glm::dvec3(1, 0, 0), glm::dvec3(0, 1, 0), glm::dvec3(0, 0, 0.01));
    const std::optional<CylinderFitResult> none =
        fitStepFaceGroupCylinder(std::vector<glm::dvec3>(5, glm::dvec3(0.0)), m, 1.0);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(std::isfinite(none->meanSquaredDeviation));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The decomposition of a matrix of NaN is not done.
    const glm::dmat3 broken{glm::dvec3{nan}, glm::dvec3{nan}, glm::dvec3{nan}};
    // Without a decomposition there is no axis to start from, so the answer is empty, unlike the
    // case above where a result exists but fits nothing.
    EXPECT_FALSE(fitStepFaceGroupCylinder(barAlongX(), broken, 1.0).has_value());
}

} // namespace
