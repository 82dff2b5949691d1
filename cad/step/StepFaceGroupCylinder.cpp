// The cylinder axis of a face group: the direction the triangle normals
// avoid, the principal directions of the normals, a shrinking pattern search
// and a damped least-squares tilt of the axis. The circle for each direction
// comes from fitCylinderWithAxis, so only the two axis angles are searched.

#include "cad/step/StepSurfaceFits.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace StepFaceSelection {

namespace {

// The comparison is strict: a tie keeps the current best, so equal fits cannot replace each other
// in turn, and a candidate whose deviation is NaN is never taken.
bool fitsBetter(const CylinderFitResult& candidate, const CylinderFitResult& best)
{
    return candidate.meanSquaredDeviation < best.meanSquaredDeviation;
}

// Removes the part of the offset that runs along the axis and compares what is left with the
// radius, so a negative result lies inside. The axis must have unit length. A point 3 away from
// the axis of a cylinder of radius 2 gives 1.
double distanceFromFittedCylinder(const CylinderFitResult& fit, const glm::dvec3& p)
{
    const glm::dvec3 d = p - fit.center;
    return glm::length(d - glm::dot(d, fit.axis) * fit.axis) - fit.radius;
}

// Tilts the best axis four ways for each step size and refits the circle each time. Since `best`
// is replaced only through fitsBetter, the fit never gets worse here.
void patternSearch(const std::vector<glm::dvec3>& points, CylinderFitResult& best)
{
    // A unit axis moved sideways by a small step turns by about that many radians, so the search
    // goes from roughly 0.57 degree down to 3e-7 radian.
    static const double kSteps[] = {0.01, 0.003, 0.001, 0.0003, 0.0001,
                                    3e-5, 1e-5,  3e-6,  1e-6,   3e-7};
    for (double step : kSteps) {
        for (int pass = 0; pass < 8; ++pass) {
            // This is a copy on purpose: `best` may change inside the pass, while all four
            // candidates have to be offsets from the same axis.
            const glm::dvec3 a = best.axis;
            const glm::dvec3 u1 = perpendicularUnitVector(a);
            const glm::dvec3 u2 = glm::cross(a, u1);
            const glm::dvec3 candidates[4] = {a + step * u1, a - step * u1, a + step * u2,
                                              a - step * u2};
            bool improved = false;
            for (const glm::dvec3& c : candidates) {
                const CylinderFitResult fit = fitCylinderWithAxis(points, glm::normalize(c));
                if (fitsBetter(fit, best)) {
                    best = fit;
                    improved = true;
                }
            }
            // No tilt of this size helps any more, so the next smaller step takes over.
            if (!improved)
                break;
        }
    }
}

// Levenberg-Marquardt over two tilt angles. The axis is nudged by kTilt both ways and the circle
// refitted, so the slopes include how centre and radius respond to the tilt.
void refineAxis(const std::vector<glm::dvec3>& points, CylinderFitResult& best)
{
    constexpr double kTilt = 1e-6;
    double lambda = 1e-8;
    std::vector<std::vector<double>> rows;
    std::vector<double> rhs;
    std::vector<double> step;
    for (int iteration = 0; iteration < 40; ++iteration) {
        const glm::dvec3 a = best.axis;
        const glm::dvec3 u1 = perpendicularUnitVector(a);
        const glm::dvec3 u2 = glm::cross(a, u1);
        const CylinderFitResult f1 = fitCylinderWithAxis(points, glm::normalize(a + kTilt * u1));
        const CylinderFitResult f2 = fitCylinderWithAxis(points, glm::normalize(a + kTilt * u2));
        if (!std::isfinite(f1.meanSquaredDeviation) || !std::isfinite(f2.meanSquaredDeviation))
            return;
        rows.clear();
        rhs.clear();
        for (const glm::dvec3& p : points) {
            const double r = distanceFromFittedCylinder(best, p);
            rows.push_back({(distanceFromFittedCylinder(f1, p) - r) / kTilt,
                            (distanceFromFittedCylinder(f2, p) - r) / kTilt});
            rhs.push_back(-r);
        }
        // The two extra rows add lambda times the squared step to the sum being minimised. They
        // hold the step back and keep the system solvable when the points hardly constrain a tilt.
        const double damping = std::sqrt(lambda);
        rows.push_back({damping, 0.0});
        rows.push_back({0.0, damping});
        rhs.push_back(0.0);
        rhs.push_back(0.0);
        if (!solveLeastSquares(rows, rhs, step))
            return;
        const CylinderFitResult trial =
            fitCylinderWithAxis(points, glm::normalize(a + step[0] * u1 + step[1] * u2));
        if (fitsBetter(trial, best)) {
            best = trial;
            // An accepted step loosens the damping; a rejected one raises it tenfold, and the same
            // axis is tried again with a shorter step.
            lambda = std::max(0.2 * lambda, 1e-12);
            if (std::hypot(step[0], step[1]) < 1e-10)
                return;
        } else {
            lambda *= 10.0;
            if (lambda > 1e12)
                return;
        }
    }
}

} // namespace

std::optional<CylinderFitResult> fitStepFaceGroupCylinder(const std::vector<glm::dvec3>& points,
                                                          const glm::dmat3& normalScatter,
                                                          double area)
{
    // The normals of a cylinder are perpendicular to its axis: the direction
    // they avoid most is the first guess.
    glm::dvec3 start;
    if (!smallestEigenvector(normalScatter, start))
        return std::nullopt;
    CylinderFitResult best = fitCylinderWithAxis(points, start);

    glm::dvec3 values;
    glm::dvec3 vectors[3] = {glm::dvec3(0.0), glm::dvec3(0.0), glm::dvec3(0.0)};
    // If the decomposition fails, the vectors are set to zero so that the length test in the next
    // loop skips them.
    if (decomposeSymmetric(normalScatter, values, vectors))
        for (glm::dvec3& e : vectors)
            e /= glm::length(e);
    else
        for (glm::dvec3& e : vectors)
            e = glm::dvec3(0.0);
    for (const glm::dvec3& e : vectors) {
        // The scatter weights each normal by twice its triangle's area, so the limit allows a mean
        // squared cosine of 0.0001 between normals and axis, about 0.57 degree off perpendicular.
        // The negated comparisons also turn away NaN.
        if (!(glm::length(e) >= 0.5) || !(glm::dot(e, normalScatter * e) <= 0.0002 * area))
            continue;
        const CylinderFitResult fit = fitCylinderWithAxis(points, e);
        if (fitsBetter(fit, best))
            best = fit;
    }

    patternSearch(points, best);
    // The refinement takes differences against this fit and needs finite distances. The caller has
    // to check the deviations before it accepts the result.
    if (!std::isfinite(best.meanSquaredDeviation))
        return best;
    refineAxis(points, best);
    return best;
}

} // namespace StepFaceSelection
