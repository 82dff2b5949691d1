// Sphere and triangle tests, nearest loop segment, basis changes and hull.
#include "geometry/Primitives.h"
#include "geometry/MathHelper.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

using glm::dvec3;
using glm::vec2;
using glm::vec3;
using Utility::MathHelper;

namespace {

// Simple shapes with answers that can be read off the coordinates check the sphere and triangle
// tests, the nearest loop segment, the change of basis and the planar hull. This helper compares
// vectors component by component where float arithmetic may round; other results are compared
// exactly. The basis tests chain the functions: createBasis supplies the matrix,
// transformPointsToBasis moves points into it, and transformPointsBasisBack must undo that when
// given the same direction.
void expectNear(const vec3& actual, const vec3& expected, float tol = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

} // namespace

TEST(Primitives, SphereInsideIsStrict)
{
    const glm::Sphere s(dvec3(0), 1.0);
    // A point at exactly the radius is outside.
    EXPECT_FALSE(s.inside(dvec3(1, 0, 0)));
    EXPECT_TRUE(s.inside(dvec3(0.999, 0, 0)));
}

TEST(Primitives, TriangleInside)
{
    const glm::Triangle t(dvec3(0, 0, 0), dvec3(1, 0, 0), dvec3(0, 1, 0));
    struct Case
    {
        dvec3 p;
        bool inside;
    };
    // Edges and corners belong to the triangle. The point (1, 1, 0) is a corner of the bounding
    // box, so the box cannot reject it; it fails because x + y = 2 lies beyond the hypotenuse.
    const Case cases[] = {
        {dvec3(0.2, 0.2, 0), true}, {dvec3(0.5, 0.5, 0), true},  // on the hypotenuse
        {dvec3(0, 0, 0), true},                                  // a corner
        {dvec3(1, 1, 0), false},    {dvec3(0.2, 0.2, 5), false}, // outside the box
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.inside(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
    // The static form takes the point first and then the three corners; here the point equals the
    // second corner.
    EXPECT_TRUE(
        glm::Triangle::inTriangle(dvec3(1, 0, 0), dvec3(0), dvec3(1, 0, 0), dvec3(0, 1, 0)));
}

TEST(Primitives, TriangleStoresSinglePrecision)
{
    const glm::Triangle t(dvec3(0.1, 0, 0), dvec3(1, 0, 0), dvec3(0, 1, 0));
    // The double 0.1 and the float 0.1f differ, so equality holds only if the corner was rounded
    // to single precision.
    EXPECT_EQ(t.a.x, 0.1f);
    EXPECT_EQ(t.box.min, vec3(0));
    EXPECT_EQ(t.box.max, vec3(1, 1, 0));
}

TEST(PrimitivesClosestSeg, SquareLoop)
{
    const std::vector<vec3> square = {vec3(0, 0, 0), vec3(10, 0, 0), vec3(10, 10, 0),
                                      vec3(0, 10, 0)};
    const Utility::ClosetSegInfo info = MathHelper::getClosestSeg(square, vec3(5, -1, 0));
    EXPECT_TRUE(info.meshId.empty());
    // The bottom edge is nearest. It is reported against the list order, from (10, 0, 0) to (0, 0,
    // 0), and the unit direction follows that reversed order.
    EXPECT_EQ(info.segStart, vec3(10, 0, 0));
    EXPECT_EQ(info.segEnd, vec3(0, 0, 0));
    EXPECT_EQ(info.closestPoint, vec3(5, 0, 0));
    EXPECT_EQ(info.direction, vec3(-1, 0, 0));
}

TEST(PrimitivesClosestSeg, InterpolatesZAndSkipsDegenerateSegments)
{
    // The closing segment (last to first) is vertical in z only: never taken.
    const std::vector<vec3> loop = {vec3(0, 0, 0), vec3(10, 0, 10), vec3(0, 0, 5)};
    const Utility::ClosetSegInfo info = MathHelper::getClosestSeg(loop, vec3(2, 1, 0));
    EXPECT_EQ(info.segStart, vec3(10, 0, 10));
    EXPECT_EQ(info.segEnd, vec3(0, 0, 0));
    // Nearness is measured in x and y: a full 3D projection would give (1, 0, 1). Height is then
    // interpolated, and two tenths of the way from z = 0 to z = 10 is 2. The segment to (0, 0, 5)
    // passes the same x and y at z = 6, so the tie goes to the earlier segment.
    expectNear(info.closestPoint, vec3(2, 0, 2));

    // With no segment to choose, the direction stays zero.
    const Utility::ClosetSegInfo none = MathHelper::getClosestSeg({}, vec3(1));
    EXPECT_EQ(none.direction, vec3(0));
    const Utility::ClosetSegInfo far =
        MathHelper::getClosestSeg({vec3(0), vec3(1, 0, 0)}, vec3(0, 200000, 0));
    // At a distance of 200000 no segment is accepted; either one would have put (1, 0, 0) at one
    // of its ends.
    EXPECT_EQ(far.segStart, vec3(0));
    EXPECT_EQ(far.segEnd, vec3(0));
}

TEST(Basis, CreateBasisExamples)
{
    const glm::mat3 z = MathHelper::createBasis(vec3(0, 0, 1));
    // Rows V, U, N: M * e_i reads column i, so check M * p.
    expectNear(z * vec3(1, 0, 0), vec3(1, 0, 0));
    expectNear(z * vec3(0, 1, 0), vec3(0, 1, 0));
    expectNear(z * vec3(0, 0, 1), vec3(0, 0, 1));

    // Along +x: helper y, U = (0, 0, 1), V = (0, 1, 0).
    const glm::mat3 x = MathHelper::createBasis(vec3(1, 0, 0));
    expectNear(x * vec3(0, 1, 0), vec3(1, 0, 0)); // V . p
    expectNear(x * vec3(0, 0, 1), vec3(0, 1, 0)); // U . p
    expectNear(x * vec3(1, 0, 0), vec3(0, 0, 1)); // N . p
}

TEST(Basis, EveryDirectionGivesAnOrthonormalBasisThatRoundTrips)
{
    // The directions include lengths other than 1, both signs of the x and z axes, and one almost
    // parallel to x, where a poorly chosen helper axis would make the cross product vanish.
    const vec3 dirs[] = {vec3(0, 0, 2),  vec3(1, 0, 0), vec3(-1, 0, 0), vec3(-3, 0, 0),
                         vec3(0, -1, 0), vec3(1, 2, 3), vec3(0, 0, -1), vec3(-1, 1e-5f, 0)};
    const std::vector<vec3> points = {vec3(1, 2, 3), vec3(-4, 0.5f, 7)};
    for (const vec3& n : dirs) {
        const glm::mat3 m = MathHelper::createBasis(n);
        // A matrix times its transpose is the identity exactly when its rows are unit vectors at
        // right angles to each other.
        const glm::mat3 identity = m * glm::transpose(m);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                ASSERT_NEAR(identity[i][j], i == j ? 1.0f : 0.0f, 1e-5f)
                    << n.x << "," << n.y << "," << n.z;
        // The direction is the third coordinate.
        const vec3 along = MathHelper::transformPointsToBasis({n}, n)[0];
        // The basis normalises the direction but does not scale points, so n keeps its length: (0,
        // 0, 2) maps to z = 2 and (1, 2, 3) to about 3.742.
        expectNear(along, vec3(0, 0, glm::length(n)), 1e-5f);

        // Both calls need the same direction, since each builds its basis from it.
        const auto back =
            MathHelper::transformPointsBasisBack(MathHelper::transformPointsToBasis(points, n), n);
        for (size_t i = 0; i < points.size(); ++i)
            expectNear(back[i], points[i], 1e-5f);
    }
    // Along +z the basis is the identity whatever the length, so this result can be compared
    // exactly.
    EXPECT_EQ(MathHelper::transformPointsToBasis({vec3(1, 2, 3)}, vec3(0, 0, 2))[0], vec3(1, 2, 3));
}

TEST(PrimitivesConvexHull, Cases)
{
    struct Case
    {
        const char* name;
        std::vector<vec2> points;
        std::vector<vec2> hull;
    };
    // Hulls run counterclockwise from the point with the smallest x, then the smallest y.
    // Duplicates collapse before the result is formed, so the same point given twice leaves one.
    const Case cases[] = {
        {"square with centre and a duplicate corner",
         {vec2(1, 1), vec2(0, 0), vec2(0.5f, 0.5f), vec2(1, 0), vec2(0, 1), vec2(1, 1)},
         {vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)}},
        {"collinear points on an edge are dropped",
         {vec2(0, 0), vec2(1, 0), vec2(2, 0), vec2(2, 2), vec2(0, 2)},
         {vec2(0, 0), vec2(2, 0), vec2(2, 2), vec2(0, 2)}},
        {"one point", {vec2(3, 4)}, {vec2(3, 4)}},
        {"the same point twice", {vec2(3, 4), vec2(3, 4)}, {vec2(3, 4)}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathHelper::convexHull(c.points), c.hull) << c.name;
}
