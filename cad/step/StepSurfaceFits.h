#pragma once
// Numeric kernels that recognise a surface from the triangles of one face
// group when the STEP source is gone: eigenvectors, a dense least-squares
// solve, circle fits about an axis, cone, sphere and torus fits, and the
// cylinder axis search of a face group. All in double precision, without
// state; free of OpenCASCADE (its solvers stay inside the sources).

#include "cad/step/StepFaceCache.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <limits>
#include <optional>
#include <vector>

namespace StepFaceSelection {

// A circle fitted about a given axis direction. Deviations stay at +infinity
// (and everything else 0) when the input was degenerate, which callers read
// as "no cylinder".
struct CylinderFitResult
{
    double meanSquaredDeviation = std::numeric_limits<double>::infinity();
    double maxDeviation = std::numeric_limits<double>::infinity();
    double radius = 0.0;
    glm::dvec3 axis{0.0};
    // A point of the axis, relative to the caller's group origin.
    glm::dvec3 center{0.0};
};

// A unit vector across `direction` (non-zero): the cross product with the
// coordinate axis on which the direction is smallest (z only when strictly
// smaller than the smaller of |x| and |y|; x wins a tie with y).
glm::dvec3 perpendicularUnitVector(const glm::dvec3& direction);

// The unit eigenvector of the smallest eigenvalue of a symmetric matrix
// (ties go to the lower index of the decomposition). The output stays
// untouched when the decomposition fails; false also when the vector is
// not finite.
bool smallestEigenvector(const glm::dmat3& matrix, glm::dvec3& vector);

// The eigen decomposition of a symmetric matrix: values and vectors by the
// decomposition's index (1 to 3 there, 0 to 2 here). False when it fails.
bool decomposeSymmetric(const glm::dmat3& matrix, glm::dvec3& values, glm::dvec3 (&vectors)[3]);

// Least squares of rows (all as long as the first) against `rhs`. False for
// no rows, fewer rows than columns, a failed decomposition or a solution
// that is not finite (the output then means nothing).
bool solveLeastSquares(const std::vector<std::vector<double>>& rows, const std::vector<double>& rhs,
                       std::vector<double>& solution);

// The circle about unit direction `axis` that best fits the points.
CylinderFitResult fitCylinderWithAxis(const std::vector<glm::dvec3>& points,
                                      const glm::dvec3& axis);

// A cone from a group's normal statistics (area, the sum of the triangles'
// edge cross products and the sum of |N| n n^T) and its points relative to
// `origin`, at `scale` (their largest distance from the origin). `axis`
// when given fixes the direction. Writes the cone fields of `record` and
// returns true only when every acceptance test passes.
bool fitConeFromNormals(StepFaceRecord& record, double area, const glm::dvec3& normalSum,
                        const glm::dmat3& normalScatter, const std::vector<glm::dvec3>& points,
                        const glm::dvec3& origin, const glm::dvec3* axis, double scale);

// Damped least-squares refinement of a cone (apex, unit axis, half-angle)
// against scaled points; keeps the last accepted parameters.
void refineConeFit(const std::vector<glm::dvec3>& points, glm::dvec3& apex, glm::dvec3& axis,
                   double& halfAngle);

// Tries a cone, then a sphere, then a torus on points relative to `origin`;
// the first accepted fit writes its fields of `record`, none leaves it as it
// was.
void fitConeSphereOrTorus(StepFaceRecord& record, const std::vector<glm::dvec3>& points,
                          const glm::dvec3& origin);

// The cylinder axis that best explains a face group: points relative to
// their mean, the group's |N| n n^T sum and its area. Nothing when the
// normals give no eigenvector; otherwise the best fit found, which may
// still hold infinite deviations.
std::optional<CylinderFitResult> fitStepFaceGroupCylinder(const std::vector<glm::dvec3>& points,
                                                          const glm::dmat3& normalScatter,
                                                          double area);

} // namespace StepFaceSelection
