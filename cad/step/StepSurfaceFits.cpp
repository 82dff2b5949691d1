/*
 * Provides stateless numeric helpers for surface recognition: a perpendicular vector, a symmetric
 * eigen decomposition, a least-squares solve and a circle fit about a fixed axis.
 * smallestEigenvector builds on decomposeSymmetric, and fitCylinderWithAxis takes its plane basis
 * from perpendicularUnitVector. The OpenCASCADE solvers index from 1, so values are shifted on the
 * way in and out.
 */
#include "cad/step/StepSurfaceFits.h"

#include <math_Jacobi.hxx>
#include <math_Matrix.hxx>
#include <math_SVD.hxx>
#include <math_Vector.hxx>

#include <glm/geometric.hpp>

#include <cmath>

namespace StepFaceSelection {

namespace {

bool allFinite(const glm::dvec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Crossing with the axis least aligned with `d` keeps the product well away from zero before it is
// normalised. For d = (0, 0, 1), x and y tie at 0, x is chosen and the result is (0, 1, 0).
glm::dvec3 perpendicularUnitVector(const glm::dvec3& d)
{
    const double ax = std::abs(d.x);
    const double ay = std::abs(d.y);
    const double smallerXY = ax > ay ? ay : ax;
    glm::dvec3 helper(1.0, 0.0, 0.0);
    if (std::abs(d.z) < smallerXY)
        helper = glm::dvec3(0.0, 0.0, 1.0);
    else if (ax > ay)
        helper = glm::dvec3(0.0, 1.0, 0.0);
    return glm::normalize(glm::cross(d, helper));
}

bool decomposeSymmetric(const glm::dmat3& matrix, glm::dvec3& values, glm::dvec3 (&vectors)[3])
{
    math_Matrix m(1, 3, 1, 3);
    // glm addresses a matrix by column first, the solver by row first, hence the exchanged
    // indices.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m(r + 1, c + 1) = matrix[c][r];
    math_Jacobi jacobi(m);
    if (!jacobi.IsDone())
        return false;
    math_Vector v(1, 3);
    for (int i = 0; i < 3; ++i) {
        values[i] = jacobi.Value(i + 1);
        jacobi.Vector(i + 1, v);
        vectors[i] = glm::dvec3(v(1), v(2), v(3));
    }
    return true;
}

bool smallestEigenvector(const glm::dmat3& matrix, glm::dvec3& vector)
{
    glm::dvec3 values;
    glm::dvec3 vectors[3];
    if (!decomposeSymmetric(matrix, values, vectors))
        return false;
    // Strict comparisons: among equal values the lower index stays.
    int k = values[0] > values[1] ? 1 : 0;
    // For values (2, 1, 1) the first step picks index 1 and this test keeps it.
    if (values[k] > values[2])
        k = 2;
    vector = vectors[k] / glm::length(vectors[k]);
    return allFinite(vector);
}

bool solveLeastSquares(const std::vector<std::vector<double>>& rows, const std::vector<double>& rhs,
                       std::vector<double>& solution)
{
    if (rows.empty())
        return false;
    // The first row sets the width; a shorter later row would be read past its end.
    const int columns = static_cast<int>(rows.front().size());
    const int count = static_cast<int>(rows.size());
    if (columns < 1 || count < columns)
        return false;
    math_Matrix a(1, count, 1, columns);
    math_Vector b(1, count);
    for (int r = 0; r < count; ++r) {
        const std::vector<double>& row = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < columns; ++c)
            a(r + 1, c + 1) = row[static_cast<std::size_t>(c)];
        b(r + 1) = rhs[static_cast<std::size_t>(r)];
    }
    math_SVD svd(a);
    if (!svd.IsDone())
        return false;
    math_Vector x(1, columns);
    // The last argument is the cut-off under which singular values count as zero, so nearly
    // dependent columns do not blow up the solution.
    svd.Solve(b, x, 1e-12);
    solution.resize(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const double value = x(c + 1);
        if (!std::isfinite(value))
            return false;
        solution[static_cast<std::size_t>(c)] = value;
    }
    return true;
}

// Projects the points onto the plane across the axis, solves a linear circle fit there for the
// centre, then measures the radius and deviations in 3D. `axis` must have unit length, because
// both the projection and the distances rely on it. Each early return hands back the untouched
// result with infinite deviations.
CylinderFitResult fitCylinderWithAxis(const std::vector<glm::dvec3>& points, const glm::dvec3& axis)
{
    CylinderFitResult result;
    const glm::dvec3 u = perpendicularUnitVector(axis);
    const glm::dvec3 v = glm::cross(axis, u);
    // The circle A cx + B cy + c0 = z with A = 2U, B = 2V, z = U^2 + V^2.
    double n = 0.0, sAA = 0.0, sBB = 0.0, sAB = 0.0, sA = 0.0, sB = 0.0, sAz = 0.0, sBz = 0.0,
           sz = 0.0;
    for (const glm::dvec3& p : points) {
        const double pu = glm::dot(p, u);
        const double pv = glm::dot(p, v);
        const double z = pu * pu + pv * pv;
        const double a = 2.0 * pu;
        const double b = 2.0 * pv;
        n += 1.0;
        sAA += a * a;
        sBB += b * b;
        sAB += a * b;
        sA += a;
        sB += b;
        sAz += a * z;
        sBz += b * z;
        sz += z;
    }
    // The product of the diagonal entries serves as a yardstick for the determinant. Both grow by
    // 10^4 when the coordinates grow tenfold, so the test below does not depend on model size. It
    // rejects points that project onto one line, and no points at all give 0 here.
    const double k = sAA * sBB * n;
    if (!(k > 0.0))
        return result;
    const double m[3][3] = {{sAA, sAB, sA}, {sAB, sBB, sB}, {sA, sB, n}};
    const double r[3] = {sAz, sBz, sz};
    auto det3 = [](const double(&x)[3][3]) {
        return x[0][0] * (x[1][1] * x[2][2] - x[1][2] * x[2][1]) -
               x[0][1] * (x[1][0] * x[2][2] - x[1][2] * x[2][0]) +
               x[0][2] * (x[1][0] * x[2][1] - x[1][1] * x[2][0]);
    };
    const double det = det3(m);
    if (!(std::abs(det) > 1e-12 * k))
        return result;
    double solved[3];
    // Cramer's rule: column c is replaced by the right-hand side, and the ratio of determinants is
    // unknown c.
    for (int c = 0; c < 3; ++c) {
        double replaced[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                replaced[i][j] = j == c ? r[i] : m[i][j];
        solved[c] = det3(replaced) / det;
    }
    const double cx = solved[0];
    const double cy = solved[1];
    // The third unknown is R^2 - U^2 - V^2, so adding the squared centre recovers R^2. Centre (1,
    // 2) with radius 3 has c0 = 4, and 1 + 4 + 4 = 9.
    const double squaredRadius = cx * cx + cy * cy + solved[2];
    if (!std::isfinite(squaredRadius) || !(squaredRadius > 0.0))
        return result;

    // The centre has no component along the axis: it is the axis point nearest to the origin of
    // the coordinates.
    const glm::dvec3 center = cx * u + cy * v;
    std::vector<double> distances;
    distances.reserve(points.size());
    double sum = 0.0;
    for (const glm::dvec3& p : points) {
        const glm::dvec3 d = p - center;
        const double distance = glm::length(d - glm::dot(d, axis) * axis);
        distances.push_back(distance);
        sum += distance;
    }
    // The reported radius is the mean distance to the axis, not the root of the value checked
    // above. Distances 1 and 3 give radius 2, largest deviation 1 and mean square 1.
    result.radius = sum / n;
    result.axis = axis;
    result.center = center;
    double largest = 0.0;
    double squares = 0.0;
    for (double distance : distances) {
        const double deviation = distance - result.radius;
        largest = std::max(largest, std::abs(deviation));
        squares += deviation * deviation;
    }
    result.maxDeviation = largest;
    result.meanSquaredDeviation = squares / n;
    return result;
}

} // namespace StepFaceSelection
