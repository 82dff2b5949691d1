#pragma once
// Small vector and linear-algebra helpers of the STEP face surface analysis:
// the consensus of a list of directions, a 3 x 3 solve, the test of a ruling
// direction against surface normals and an algebraic sphere fit. Free of
// OpenCASCADE.

#include <glm/vec3.hpp>

#include <vector>

namespace StepFaceSelection {

// For unit vectors b_1 .. b_k: s = sum of sign(b_i . b_1) b_i (+1 for a dot
// product of zero). Writes s / |s| to `direction` and returns
// min(1, min_i |b_i . b_1|); 0 with `direction` untouched for an empty list
// or a vanishing sum.
double consensusDirection(const std::vector<glm::dvec3>& vectors, glm::dvec3& direction);

// Solves the 3 x 3 system held in the augmented rows of `m` by Gauss-Jordan
// elimination with partial pivoting; false when a pivot is 1e-14 or smaller.
bool solveLinear3x3(const double (&m)[3][4], double (&x)[3]);

// The sine of the largest angle (1e-4 rad) by which a surface normal may
// miss being perpendicular to a ruling direction.
constexpr double kRulingNormalTolerance = 9.999999983333334e-05;

// False for a vanishing candidate or when one unit normal has a dot product
// above `threshold` with the unit candidate; otherwise writes the unit
// candidate to `direction`.
bool acceptRulingDirection(const glm::dvec3& candidate, const std::vector<glm::dvec3>& normals,
                           double threshold, glm::dvec3& direction);

// Fits x^2 + y^2 + z^2 + D x + E y + F z + G = 0 to at least four points by
// least squares. False when the points leave it undetermined (coplanar or
// too few) or the radius is not positive and finite; `maxDeviation` is the
// largest | |p - centre| - radius | over the points.
bool fitSphereAlgebraic(const std::vector<glm::dvec3>& points, glm::dvec3& centre, double& radius,
                        double& maxDeviation);

} // namespace StepFaceSelection
