// The STL kit's value types, geometric tests and helpers.
#include "geometry/BoundingBox.h"
#include "geometry/GeomAlgo.h"
#include "geometry/StlNumbers.h"
#include "geometry/StlText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(StlKitValues, PointsCompareBySquaredDistanceAndExactCoordinates)
{
    const Point3D origin;
    // The tolerance is compared with the squared distance: 0.0009 squared is 8.1e-7, below 1e-6,
    // while 0.0011 squared is 1.21e-6, above it.
    EXPECT_TRUE(origin.isCoincide(Point3D(0.0009, 0, 0), 0.000001));
    EXPECT_FALSE(origin.isCoincide(Point3D(0.0011, 0, 0), 0.000001));

    const Point3D a(1, 2, 3), b(1, 2, 3);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.isIdentical(b));
    // x and y tie, so z decides the order.
    EXPECT_TRUE(Point3D(1, 2, 2) < a);

    // A new matrix must start as the identity for this to work; elements 12 and 14 then shift x
    // and z, giving 1 + 10 and 3 - 1.
    Matrix3D move;
    move.m[12] = 10.0;
    move.m[14] = -1.0;
    const Point3D moved = a.multiplied(move);
    EXPECT_EQ(moved.x, 11.0);
    EXPECT_EQ(moved.z, 2.0);
    EXPECT_EQ(moved.w, 1.0);
}

TEST(StlKitValues, LinesMeetPlanesUnlessParallel)
{
    Point3D hit(7, 7, 7);
    // The direction need not have unit length: 5 - 2t = 1 gives t = 2.
    EXPECT_TRUE(
        GeomAlgo::intersect(Line(Point3D(0, 0, 5), Vector3D(0, 0, -2)), Plane::zPlane(1), hit));
    EXPECT_EQ(hit.z, 1.0);
    EXPECT_EQ(hit.x, 0.0);

    Point3D untouched(7, 7, 7);
    EXPECT_FALSE(GeomAlgo::intersect(Line(Point3D(0, 0, 5), Vector3D(1, 0, 0)), Plane::zPlane(1),
                                     untouched));
    // This line lies within the plane, and that counts as parallel too, not as a hit.
    EXPECT_FALSE(GeomAlgo::intersect(Line(Point3D(0, 0, 1), Vector3D(0, 1, 0)), Plane::zPlane(1),
                                     untouched));
    EXPECT_EQ(untouched, Point3D(7, 7, 7));
}

TEST(StlKitValues, TrianglesSeenFromAboveAndInSpace)
{
    const Triangle_T t(Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(0, 1, 0), Vector3D());
    // Even an inner point fails at tolerance 0, because the comparison is strict.
    EXPECT_FALSE(GeomAlgo::pointInTriangle(Point3D(0.25, 0.25, 0), t, 0.0));
    // Height is ignored; only x and y are tested.
    EXPECT_TRUE(GeomAlgo::pointInTriangle(Point3D(0.25, 0.25, 100), t, 0.000001));
    // With the sides, the point forms triangles of area 1, 1 and 1.5, together 3.0 more than the
    // triangle's own 0.5. The tolerance has to exceed that surplus, so 3.0 fails and 3.0001
    // passes.
    EXPECT_FALSE(GeomAlgo::pointInTriangle(Point3D(2, 2, 0), t, 3.0));
    EXPECT_TRUE(GeomAlgo::pointInTriangle(Point3D(2, 2, 0), t, 3.0001));

    // Seen from above this triangle collapses to a line, so area() is 0 while area1() measures it
    // in space.
    const Triangle_T standing(Point3D(0, 0, 0), Point3D(1, 0, 0), Point3D(0, 0, 1),
                              Vector3D(3, 0, 0));
    EXPECT_EQ(standing.area(), 0.0);
    EXPECT_NEAR(standing.area1(), 0.5, 1e-12);
    EXPECT_EQ(standing.normal.x, 3.0); // stored as given

    Triangle_T flat = t;
    // calcNormal both returns the normal and stores it in the triangle, so it needs a copy that is
    // not const.
    const Vector3D up = flat.calcNormal();
    EXPECT_EQ(up.z, 1.0);
    EXPECT_EQ(flat.normal.z, 1.0);
}

TEST(StlKitValues, VectorAnglesAndPerpendiculars)
{
    const Vector3D x(1, 0, 0);
    EXPECT_DOUBLE_EQ(x.getAngle(Vector3D(-1, 0, 0)), kPi);
    const Vector3D skew(0.1, 0.7, 0.3);
    // Near a cosine of 1 a rounding error of 1e-16 becomes an angle of about 1e-8, so only a loose
    // bound holds.
    EXPECT_LT(skew.getAngle(skew), 1e-7);
    // Rounding makes this cosine 1 + 2e-16: clamped, the angle is 0.
    const Vector3D diagonal(1, 1, 1);
    EXPECT_EQ(diagonal.getAngle(diagonal), 0.0);
    // A zero vector has no direction, and clamping the cosine must not turn the NaN into a number.
    EXPECT_TRUE(std::isnan(x.getAngle(Vector3D())));

    EXPECT_EQ(x.getOrthoR().y, -1.0);
    EXPECT_EQ(x.getOrthoL().y, 1.0);
    // Without a direction to turn, fixed vectors along x are returned, opposite for right and
    // left.
    EXPECT_EQ(Vector3D().getOrthoR().x, 1.0);
    EXPECT_EQ(Vector3D().getOrthoL().x, -1.0);
    EXPECT_TRUE(Vector3D().isParallel(x));
}

TEST(StlKitValues, NumbersAndBoxes)
{
    // Halves round away from zero; negative digits round left of the decimal point, here to
    // hundreds.
    EXPECT_EQ(Utility::round(2.5, 0), 3.0);
    EXPECT_EQ(Utility::round(-2.5, 0), -3.0);
    EXPECT_EQ(Utility::round(1234.5, -2), 1200.0);
    // NaN arguments are passed over, wherever they stand in the list.
    EXPECT_EQ(Utility::min(std::nan(""), 1.0, 2.0), 1.0);
    EXPECT_EQ(Utility::max(std::nan(""), 1.0, 2.0, std::nan("")), 2.0);
    EXPECT_DOUBLE_EQ(Utility::rad2deg(Utility::deg2rad(30.0)), 30.0);

    BoundingBox empty;
    EXPECT_EQ(empty.xMid(), 0.0);
    // An empty box has its ends inverted, minimum at the largest float and maximum at its
    // negative. They cancel in the middle, and the length is negative, twice that value.
    EXPECT_EQ(empty.xLength(), -6.805646932770577e38);
    const BoundingBox b(1, 2, 3, 4, 5, 6);
    // Thanks to the inverted ends, the first box added replaces all limits.
    empty.expand(b);
    EXPECT_EQ(empty.xMin, 1.0);
    EXPECT_EQ(empty.zMax, 6.0);
}

TEST(StlKitValues, FileNamesAndFormatting)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* stem;
    };
    // The stem ends at the last dot, so "a.b.stl" keeps "a.b", and ".hidden", whose only dot comes
    // first, has an empty stem.
    const Case cases[] = {
        {"C:\\models\\part.stl", "part.stl", "part"},
        // Both separators count: a Linux path gives its name too.
        {"/models/part.stl", "part.stl", "part"},
        {"a.b.stl", "a.b.stl", "a.b"},
        {"dir\\", "", ""},
        {".hidden", ".hidden", ""},
        {"plain", "plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Global::getFileName(c.path), c.name);
        EXPECT_EQ(Global::getFileNameWithoutExtension(c.path), c.stem);
    }
    // printf's rules, the locale's decimal mark included.
    EXPECT_EQ(Global::format("%d-%s-%05.1f", 7, "x", 2.0).size(), std::string("7-x-002.0").size());
    EXPECT_EQ(Global::format("%d-%s", 7, "x"), "7-x");
    EXPECT_EQ(Global::format("%s", ""), "");
}

} // namespace
