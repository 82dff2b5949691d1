// The STL kit's value types, geometric tests and numeric and text helpers.
#include "geometry/BoundingBox.h"
#include "geometry/GeomAlgo.h"
#include "geometry/MathConstants.h"
#include "geometry/StlNumbers.h"
#include "geometry/StlText.h"
#include "geometry/Triangle_T.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// The shoelace formula in the XY plane; z plays no part, and the absolute value makes the corner
// order irrelevant. (0, 0), (4, 0), (0, 3) give 12 * 0.5 = 6.
double projectedArea(const Point3D& a, const Point3D& b, const Point3D& c)
{
    return std::fabs(c.x * a.y + a.x * b.y + b.x * c.y - a.x * c.y - b.x * a.y - c.x * b.y) * 0.5;
}

} // namespace

// --- Vector3D ----------------------------------------------------------------

double Vector3D::length() const
{
    return std::sqrt(lengthSquare());
}

void Vector3D::reverse()
{
    x = -x;
    y = -y;
    z = -z;
}

void Vector3D::translate(const Vector3D& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
}

void Vector3D::amplify(double k)
{
    x *= k;
    y *= k;
    z *= k;
}

// A zero vector has no direction: 0 / 0 makes its components NaN, which getAngle passes on.
void Vector3D::normalize()
{
    const double l = length();
    x /= l;
    y /= l;
    z /= l;
}

Vector3D Vector3D::normalized() const
{
    Vector3D v(x, y, z);
    v.normalize();
    return v;
}

namespace {

// The unit XY perpendicular candidate and on which side of the vector it
// lies.
Vector3D orthoCandidate(const Vector3D& v, bool& candidateIsLeft)
{
    // Stands for vectors without an x part, where the slope below would divide by zero.
    Vector3D c(1.0, 0.0, 0.0);
    if (v.x != 0.0) {
        // (k, 1) solves v.x * k + v.y = 0. For (3, 4), k is -4/3 and s is 5/3, so the candidate is
        // (-0.8, 0.6).
        const double k = -v.y / v.x;
        const double s = std::sqrt(k * k + 1.0);
        c = Vector3D(k / s, 1.0 / s, 0.0);
    }
    // The z part of the cross product of v and c, positive when c lies to the left: 3 * 0.6 + 4 *
    // 0.8 = 5 in the example.
    candidateIsLeft = v.x * c.y - v.y * c.x > 0.0;
    return c;
}

} // namespace

Vector3D Vector3D::getOrthoR() const
{
    bool left = false;
    const Vector3D c = orthoCandidate(*this, left);
    return left ? c.reversed() : c;
}

// A vector with no XY part has no sides; the candidate then counts as right, so getOrthoR returns
// (1, 0, 0) and this its reverse.
Vector3D Vector3D::getOrthoL() const
{
    bool left = false;
    const Vector3D c = orthoCandidate(*this, left);
    return left ? c : c.reversed();
}

double Vector3D::getAngle(const Vector3D& v) const
{
    // Rounding can carry the cosine of parallel vectors just past 1 or -1, where acos would return
    // NaN; hence the clamping. The angle is unsigned, from 0 to pi.
    double cosine = normalized().dotProduct(v.normalized());
    // Written out so that a NaN (a zero vector) stays NaN.
    if (cosine > 1.0)
        cosine = 1.0;
    if (cosine < -1.0)
        cosine = -1.0;
    return std::acos(cosine);
}

// --- Point3D -----------------------------------------------------------------

void Point3D::set(double px, double py, double pz)
{
    x = px;
    y = py;
    z = pz;
    // multiply scales the matrix's translation by w, so a point set anew must have 1 here to be
    // moved in full.
    w = 1.0;
}

void Point3D::translate(const Vector3D& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
}

double Point3D::distance(const Point3D& p) const
{
    return std::sqrt(distanceSquare(p));
}

// Compares exactly, so points that differ by a rounding error are distinct; w is ignored.
// Coordinates must not be NaN where a sort or an ordered container relies on this.
bool Point3D::operator<(const Point3D& p) const
{
    if (x != p.x)
        return x < p.x;
    if (y != p.y)
        return y < p.y;
    return z < p.z;
}

void Point3D::multiply(const Matrix3D& matrix)
{
    const auto& m = matrix.m;
    // The matrix is stored column by column, with the translation in m[12] to m[14]. The three
    // results wait in locals because each needs the old x, y and z. w is kept and nothing is
    // divided by it.
    const double nx = m[0] * x + m[4] * y + m[8] * z + m[12] * w;
    const double ny = m[1] * x + m[5] * y + m[9] * z + m[13] * w;
    const double nz = m[2] * x + m[6] * y + m[10] * z + m[14] * w;
    x = nx;
    y = ny;
    z = nz;
}

Point3D Point3D::multiplied(const Matrix3D& matrix) const
{
    Point3D p = *this;
    p.multiply(matrix);
    return p;
}

Point3D Point3D::rounded(int digits) const
{
    return Point3D(Utility::round(x, digits), Utility::round(y, digits), Utility::round(z, digits));
}

// --- BoundingBox ---------------------------------------------------------------

void BoundingBox::expand(const BoundingBox& box)
{
    xMin = std::min(xMin, box.xMin);
    xMax = std::max(xMax, box.xMax);
    yMin = std::min(yMin, box.yMin);
    yMax = std::max(yMax, box.yMax);
    zMin = std::min(zMin, box.zMin);
    zMax = std::max(zMax, box.zMax);
}

// --- Triangle_T ----------------------------------------------------------------

Vector3D Triangle_T::calcNormal()
{
    // The corner order sets the sign: swapping two corners turns the normal round.
    normal = p0.pointTo(p1).crossProduct(p1.pointTo(p2)).normalized();
    return normal;
}

double Triangle_T::zMin() const
{
    return std::min({p0.z, p1.z, p2.z});
}

double Triangle_T::zMax() const
{
    return std::max({p0.z, p1.z, p2.z});
}

// The stored normal stays valid, as a shift does not turn the triangle.
void Triangle_T::translate(const Vector3D& v)
{
    p0.translate(v);
    p1.translate(v);
    p2.translate(v);
}

// The area of the triangle's shadow on the XY plane, so a vertical triangle gives 0; area1
// measures the triangle itself in space.
double Triangle_T::area() const
{
    return projectedArea(p0, p1, p2);
}

double Triangle_T::area1() const
{
    const double a = p0.distance(p1), b = p1.distance(p2), c = p2.distance(p0);
    // Heron's formula with half the perimeter: sides 3, 4 and 5 give s = 6 and the root of 6 * 3 *
    // 2 * 1 = 36, so 6.
    const double s = (a + b + c) * 0.5;
    return std::sqrt(s * (s - a) * (s - b) * (s - c));
}

// --- GeomAlgo ------------------------------------------------------------------

bool GeomAlgo::intersect(const Line& line, const Plane& plane, Point3D& point)
{
    // Zero means that the line runs parallel to the plane or lies in it; `point` is left untouched
    // then.
    const double d = line.direction.dotProduct(plane.normal);
    if (d == 0.0)
        return false;
    // The line has no ends, so t may be negative. Neither vector needs unit length, since their
    // lengths cancel out.
    const double t = line.point.pointTo(plane.point).dotProduct(plane.normal) / d;
    point = line.point + line.direction.amplified(t);
    return true;
}

// The three triangles that the point forms with the edges add up to the whole when it is inside
// and to more when it is outside, all seen in XY. For (0, 0), (4, 0), (0, 3) and the point (4, 3)
// they give 18 against 6. `tolerance` is therefore an area, and must be above zero for anything to
// pass.
bool GeomAlgo::pointInTriangle(const Point3D& point, const Triangle_T& t, double tolerance)
{
    const double whole = projectedArea(t.p0, t.p1, t.p2);
    const double a1 = projectedArea(point, t.p0, t.p1);
    const double a2 = projectedArea(point, t.p1, t.p2);
    const double a3 = projectedArea(point, t.p0, t.p2);
    return tolerance > std::fabs(a1 + a2 + a3 - whole);
}

// --- Utility -------------------------------------------------------------------

double Utility::min(double a, double b, double c)
{
    // fmin and fmax skip a NaN when the other value is a number, so one bad coordinate does not
    // spoil a minimum or maximum.
    return std::fmin(a, std::fmin(b, c));
}

double Utility::min(double a, double b, double c, double d)
{
    return std::fmin(std::fmin(a, b), std::fmin(c, d));
}

double Utility::max(double a, double b, double c)
{
    return std::fmax(a, std::fmax(b, c));
}

double Utility::max(double a, double b, double c, double d)
{
    return std::fmax(std::fmax(a, b), std::fmax(c, d));
}

double Utility::round(double value, int digits)
{
    // Halves go away from zero. Negative digits round before the decimal point: 1234 with -2
    // becomes 12.34, then 12, then 1200.
    const double p = std::pow(10.0, static_cast<double>(digits));
    return std::round(value * p) / p;
}

double Utility::deg2rad(double degrees)
{
    return Math::radiansOf(degrees);
}

double Utility::rad2deg(double radians)
{
    return radians * 180.0 / Math::kPi;
}

// --- Global --------------------------------------------------------------------

std::string Global::format(const char* fmt, ...)
{
    if (fmt == nullptr)
        return {};
    va_list args;
    va_start(args, fmt);
    // Printing uses up an argument list, so the measuring pass works on a copy and leaves `args`
    // for the second one.
    va_list measure;
    va_copy(measure, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        // The extra byte is the closing zero, which lands on the string's own terminator.
        std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    }
    va_end(args);
    return text;
}

std::string Global::getFileName(const std::string& path)
{
    // Either kind of slash separates folders; a path that ends in one gives an empty name.
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string Global::getFileNameWithoutExtension(const std::string& path)
{
    const std::string name = getFileName(path);
    // Searched in the bare name, so dots in folder names do not count. Only the last ending goes:
    // "part.tar.gz" becomes "part.tar", and ".stl" becomes empty.
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
