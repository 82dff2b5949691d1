// Cone, sphere and torus fits of a face group's points, and the damped
// least-squares loop that refines a cone or a torus about a tilting axis.

#include "cad/step/StepSurfaceFits.h"
#include "geometry/MathConstants.h"

#include "cad/step/StepFaceSelection.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace StepFaceSelection {

namespace {

// A surface of revolution being refined: a position (apex or centre), a unit
// axis and its scalar parameters (half-angle, or major and minor radius).
struct RevolutionModel
{
    glm::dvec3 position{0.0};
    // Must stay unit length: heights are plain dot products with it, and the tilts below are added
    // to it as small angles.
    glm::dvec3 axis{0.0, 0.0, 1.0};
    std::vector<double> scalars;
};

using RevolutionResidual = std::function<double(const RevolutionModel&, const glm::dvec3&)>;
using RevolutionValid = std::function<bool(const RevolutionModel&)>;

// firstLambda is the starting damping. iterations bounds all attempts, rejected steps included.
struct RevolutionLoop
{
    double firstLambda = 1e-8;
    int iterations = 80;
};

// Height along the axis and distance from it of point p.
void heightAndRadius(const glm::dvec3& p, const glm::dvec3& centre, const glm::dvec3& axis,
                     double& h, double& rho)
{
    // h is signed, negative behind the centre, while rho is never negative.
    const glm::dvec3 d = p - centre;
    h = glm::dot(axis, d);
    rho = glm::length(d - h * axis);
}

// Fills `values`, when given, with one residual per point in point order; null asks for the sum
// alone.
double squaredError(const std::vector<glm::dvec3>& points, const RevolutionModel& model,
                    const RevolutionResidual& residual, std::vector<double>* values)
{
    double sum = 0.0;
    if (values)
        values->resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double f = residual(model, points[i]);
        if (values)
            (*values)[i] = f;
        sum += f * f;
    }
    return sum;
}

// Levenberg-Marquardt with forward differences of step 1e-5: the columns
// are the position, the tilts along u and v, then the scalars. False when a
// solve failed (the model keeps its last accepted state).
bool refineRevolution(const std::vector<glm::dvec3>& points, RevolutionModel& model,
                      const RevolutionResidual& residual, const RevolutionValid& valid,
                      const RevolutionLoop& loop)
{
    constexpr double kStep = 1e-5;
    // Three for the position and two for the tilts: a cone has 6 columns, a torus 7.
    const std::size_t columns = 5 + model.scalars.size();
    double lambda = loop.firstLambda;
    std::vector<double> f;
    std::vector<double> perturbed;
    std::vector<std::vector<double>> rows;
    std::vector<double> rhs;
    std::vector<double> delta;
    for (int iteration = 0; iteration < loop.iterations; ++iteration) {
        // The tilt directions are rebuilt around the current axis each round. Two tilts describe
        // every small turn of a unit vector; a third axis component would only change its length,
        // which the residuals must not depend on.
        const glm::dvec3 u = perpendicularUnitVector(model.axis);
        const glm::dvec3 v = glm::cross(model.axis, u);
        const double error = squaredError(points, model, residual, &f);

        // One row per point, then one damping row per column. The damping rows keep a right-hand
        // side of zero.
        rows.assign(points.size() + columns, std::vector<double>(columns, 0.0));
        rhs.assign(points.size() + columns, 0.0);
        for (std::size_t k = 0; k < columns; ++k) {
            RevolutionModel trial = model;
            if (k < 3)
                trial.position[static_cast<int>(k)] += kStep;
            else if (k == 3)
                trial.axis = glm::normalize(model.axis + kStep * u);
            else if (k == 4)
                trial.axis = glm::normalize(model.axis + kStep * v);
            else
                trial.scalars[k - 5] += kStep;
            squaredError(points, trial, residual, &perturbed);
            // The slope of each residual with respect to this one parameter, so that the solve
            // below predicts how a step changes f.
            for (std::size_t i = 0; i < points.size(); ++i)
                rows[i][k] = (perturbed[i] - f[i]) / kStep;
        }
        for (std::size_t i = 0; i < points.size(); ++i)
            rhs[i] = -f[i];
        // The solver squares each row, so the root puts lambda itself on the diagonal of the
        // normal equations: 1e-8 enters as 1e-4. Larger values pull the step towards zero.
        const double damping = std::sqrt(lambda);
        for (std::size_t k = 0; k < columns; ++k)
            rows[points.size() + k][k] = damping;

        if (!solveLeastSquares(rows, rhs, delta))
            return false;
        RevolutionModel trial = model;
        trial.position += glm::dvec3(delta[0], delta[1], delta[2]);
        trial.axis = glm::normalize(model.axis + delta[3] * u + delta[4] * v);
        for (std::size_t k = 5; k < columns; ++k)
            trial.scalars[k - 5] += delta[k];
        // Validity comes first, so residuals are not evaluated for an impossible shape. The error
        // must strictly drop; a NaN error compares false and is rejected as well.
        if (valid(trial) && squaredError(points, trial, residual, nullptr) < error) {
            model = trial;
            // Success cuts the damping to a fifth, moving towards a plain Gauss-Newton step; a
            // rejected step raises it tenfold and retries from the same model.
            lambda = std::max(0.2 * lambda, 1e-12);
            double largest = 0.0;
            for (double d : delta)
                largest = std::max(largest, std::abs(d));
            if (largest < 1e-10)
                break;
        } else {
            lambda *= 10.0;
            // From 1e-8 it takes about seventeen rejections in a row to get here, a sign that no
            // useful step is left.
            if (lambda > 1e8)
                break;
        }
    }
    // True also when the rounds ran out or the damping hit its limit, so it does not promise a
    // good fit; callers must test the residuals themselves.
    return true;
}

// Signed distance from p to the cone's straight side in the half-plane through the axis, positive
// outside. With a 45 degree half-angle, h = 1 and rho = 2 it is 0.707 * (2 - 1) = 0.707.
double coneResidual(const RevolutionModel& model, const glm::dvec3& p)
{
    double h = 0.0, rho = 0.0;
    heightAndRadius(p, model.position, model.axis, h, rho);
    const double alpha = model.scalars[0];
    return std::cos(alpha) * rho - std::sin(alpha) * h;
}

// Distance to the centre circle of the tube, less the tube radius. For major 5 and minor 1, a
// point with rho = 8 and h = 4 gives hypot(3, 4) - 1 = 4.
double torusResidual(const RevolutionModel& model, const glm::dvec3& p)
{
    double h = 0.0, rho = 0.0;
    heightAndRadius(p, model.position, model.axis, h, rho);
    return std::hypot(rho - model.scalars[0], h) - model.scalars[1];
}

// Zero for an empty list, which callers must rule out before dividing by it.
double largestLength(const std::vector<glm::dvec3>& points)
{
    double scale = 0.0;
    for (const glm::dvec3& p : points)
        scale = std::max(scale, glm::length(p));
    return scale;
}

std::vector<glm::dvec3> scaled(const std::vector<glm::dvec3>& points, double scale)
{
    std::vector<glm::dvec3> result;
    result.reserve(points.size());
    for (const glm::dvec3& p : points)
        result.push_back(p / scale);
    return result;
}

// origin is the axis point where the cone has the given radius, not the apex. Both callers use the
// height of the farthest point and an axis running from the apex into the opening.
void writeCone(StepFaceRecord& record, const glm::dvec3& axis, const glm::dvec3& origin,
               double radius, double semiAngle)
{
    record.surfaceKind = StepSurfaceKind::Cone;
    record.axis = glm::vec3(axis);
    record.origin = glm::vec3(origin);
    record.radius = radius;
    record.semiAngle = semiAngle;
}

// The cone of the quadric's candidate axes (values and vectors of Q) whose
// refined fit lies within 0.001 of every point; false when none does.
bool coneFromQuadric(StepFaceRecord& record, const std::vector<glm::dvec3>& points,
                     const glm::dvec3& origin, double scale, const glm::dvec3& centre,
                     const glm::dvec3& values, const glm::dvec3 (&vectors)[3])
{
    static const int kOthers[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        // The two eigenvalues across the candidate axis. On a cone they are equal and opposite in
        // sign to the axial one; their spread may reach 3 percent of their mean. The negated tests
        // also skip NaN values.
        const double lj = values[kOthers[i][0]];
        const double lk = values[kOthers[i][1]];
        const double mu = (lj + lk) / 2.0;
        if (!(values[i] * mu < 0.0) || !(std::abs(lj - lk) <= 0.03 * std::abs(mu)))
            continue;
        glm::dvec3 axis = vectors[i] / glm::length(vectors[i]);
        // An eigenvector's sign is arbitrary. Turning it so that the local origin lies ahead of
        // the apex makes heights positive on the side of the points.
        if (glm::dot(centre, axis) > 0.0)
            axis = -axis;
        glm::dvec3 apex = centre;
        // In the form x² + y² - t² z² the ratio of axial to cross eigenvalue is -t², where t is
        // the tangent of the half-angle. Values 1, 1 and -0.25 give t = 0.5, about 26.6 degrees.
        double alpha = std::atan(std::sqrt(-values[i] / mu));
        refineConeFit(points, apex, axis, alpha);
        const double t = std::tan(alpha);
        double hMin = std::numeric_limits<double>::max();
        double hMax = 0.0;
        double rMax = 0.0;
        for (const glm::dvec3& p : points) {
            double h = 0.0, rho = 0.0;
            heightAndRadius(p, apex, axis, h, rho);
            hMin = std::min(hMin, h);
            hMax = std::max(hMax, h);
            // The offset at equal height is shortened to the perpendicular distance and brought
            // back to unscaled length, so the 0.001 limit below does not depend on the size of the
            // part.
            rMax = std::max(rMax, std::abs(rho - h * t) * scale / std::sqrt(1.0 + t * t));
        }
        // No point may lie behind the apex by more than 0.001, which keeps the fit to one half of
        // the double cone.
        if (hMin >= -0.001 / scale && rMax <= 0.001) {
            writeCone(record, axis, origin + scale * (apex + hMax * axis), t * hMax * scale,
                      std::atan(t));
            return true;
        }
    }
    return false;
}

bool coneStage(StepFaceRecord& record, const std::vector<glm::dvec3>& points,
               const glm::dvec3& origin, double scale)
{
    std::vector<std::vector<double>> rows;
    rows.reserve(points.size());
    for (const glm::dvec3& p : points)
        rows.push_back({p.x * p.x, p.y * p.y, p.z * p.z, 2 * p.x * p.y, 2 * p.x * p.z,
                        2 * p.y * p.z, 2 * p.x, 2 * p.y, 2 * p.z});
    std::vector<double> q;
    if (!solveLeastSquares(rows, std::vector<double>(points.size(), -1.0), q))
        return false;
    const glm::dmat3 quadric(q[0], q[3], q[4], q[3], q[1], q[5], q[4], q[5], q[2]);
    glm::dvec3 values;
    glm::dvec3 vectors[3];
    if (!decomposeSymmetric(quadric, values, vectors))
        return false;
    // A determinant near zero means no single centre, as for a cylinder, and no usable inverse.
    const double det = glm::determinant(quadric);
    if (!(std::abs(det) > 1e-12))
        return false;
    // The centre is where the gradient 2(Qx + b) vanishes; for a cone that is the apex.
    const glm::dvec3 centre = -(glm::inverse(quadric) * glm::dvec3(q[6], q[7], q[8]));
    return coneFromQuadric(record, points, origin, scale, centre, values, vectors);
}

bool sphereStage(StepFaceRecord& record, const std::vector<glm::dvec3>& points,
                 const glm::dvec3& origin, double scale)
{
    std::vector<std::vector<double>> rows;
    std::vector<double> rhs;
    for (const glm::dvec3& p : points) {
        // A sphere satisfies |p|² = 2 c·p + (r² - |c|²), which is linear in the centre and the
        // bracket. The fourth unknown is that bracket, so centre (1,0,0) with radius 2 gives 3,
        // and 1 + 3 restores r² = 4.
        rows.push_back({2 * p.x, 2 * p.y, 2 * p.z, 1.0});
        rhs.push_back(glm::dot(p, p));
    }
    std::vector<double> x;
    if (!solveLeastSquares(rows, rhs, x))
        return false;
    const glm::dvec3 centre(x[0], x[1], x[2]);
    const double squaredRadius = glm::dot(centre, centre) + x[3];
    if (!(squaredRadius > 0.0))
        return false;
    const double radius = std::sqrt(squaredRadius);
    double rMax = 0.0;
    double squares = 0.0;
    for (const glm::dvec3& p : points) {
        const double r = std::abs(glm::length(p - centre) - radius) * scale;
        rMax = std::max(rMax, r);
        squares += r * r;
    }
    const double count = static_cast<double>(points.size());
    // Limits grow with the extent of the points: at scale 50 the worst error may be 0.05 and the
    // root mean square 0.025. The negated comparisons reject NaN.
    if (!std::isfinite(rMax) || !std::isfinite(squares) ||
        !(rMax <= std::max(0.001 * scale, 0.001)) ||
        !(std::sqrt(squares / count) <= std::max(0.0005 * scale, 0.001)))
        return false;
    record.surfaceKind = StepSurfaceKind::Sphere;
    record.origin = glm::vec3(origin + scale * centre);
    record.radius = radius * scale;
    return true;
}

void torusStage(StepFaceRecord& record, const std::vector<glm::dvec3>& points,
                const glm::dvec3& origin, double scale)
{
    std::vector<std::vector<double>> rows;
    std::vector<double> rhs;
    for (const glm::dvec3& p : points) {
        const double rho2 = glm::dot(p, p);
        // The expanded torus equation with the coefficient of |p|⁴ fixed at 1, leaving thirteen
        // unknowns: three cubic, six quadratic, three linear and the constant.
        rows.push_back({rho2 * p.x, rho2 * p.y, rho2 * p.z, p.x * p.x, p.y * p.y, p.z * p.z,
                        2 * p.x * p.y, 2 * p.x * p.z, 2 * p.y * p.z, p.x, p.y, p.z, 1.0});
        rhs.push_back(-rho2 * rho2);
    }
    std::vector<double> t;
    if (!solveLeastSquares(rows, rhs, t))
        return;
    // The cubic coefficients are -4c, which gives the centre directly.
    const glm::dvec3 c = -glm::dvec3(t[0], t[1], t[2]) / 4.0;
    // Taking 4ccᵀ off the quadratic part leaves a matrix whose eigenvectors are the axis and the
    // directions across it.
    const glm::dmat3 n(t[3] - 4 * c.x * c.x, t[6] - 4 * c.x * c.y, t[7] - 4 * c.x * c.z,
                       t[6] - 4 * c.x * c.y, t[4] - 4 * c.y * c.y, t[8] - 4 * c.y * c.z,
                       t[7] - 4 * c.x * c.z, t[8] - 4 * c.y * c.z, t[5] - 4 * c.z * c.z);
    glm::dvec3 values;
    glm::dvec3 vectors[3];
    if (!decomposeSymmetric(n, values, vectors))
        return;
    // With K = |c|² + R² - r², the axis has eigenvalue 2K and the other two 2K - 4R², so the
    // largest one marks the axis. For c = 0, R = 3 and r = 1 they are 16, -20 and -20, giving R² =
    // 36 / 4 = 9 and r² = 9 - 8 = 1.
    int kMax = values[1] > values[0] ? 1 : 0;
    if (values[2] > values[kMax])
        kMax = 2;
    const double others = values[0] + values[1] + values[2] - values[kMax];
    const double squaredMajor = (values[kMax] - others / 2.0) / 4.0;
    if (!(squaredMajor > 0.0))
        return;
    const double squaredMinor = glm::dot(c, c) + squaredMajor - values[kMax] / 2.0;
    if (!(squaredMinor > 0.0))
        return;

    RevolutionModel model;
    model.position = c;
    model.axis = vectors[kMax] / glm::length(vectors[kMax]);
    model.scalars = {std::sqrt(squaredMajor), std::sqrt(squaredMinor)};
    const RevolutionValid valid = [](const RevolutionModel& m) {
        return m.scalars[0] > 0.0 && m.scalars[1] > 0.0;
    };
    // Unlike the cone refinement, a failed solve here gives up the torus and leaves the record
    // untouched.
    if (!refineRevolution(points, model, torusResidual, valid, {1e-6, 60}))
        return;

    double rMax = 0.0;
    double squares = 0.0;
    for (const glm::dvec3& p : points) {
        const double r = std::abs(torusResidual(model, p)) * scale;
        rMax = std::max(rMax, r);
        squares += r * r;
    }
    const double count = static_cast<double>(points.size());
    if (points.empty() || !std::isfinite(rMax) || !std::isfinite(squares) ||
        !(rMax <= std::max(0.001 * scale, 0.005)) ||
        !(std::sqrt(squares / count) <= std::max(0.0005 * scale, 0.005)))
        return;
    record.surfaceKind = StepSurfaceKind::Torus;
    record.origin = glm::vec3(origin + scale * model.position);
    record.axis = glm::vec3(model.axis);
    // radius holds the tube radius and majorRadius the ring radius, the reverse of their order in
    // scalars.
    record.radius = model.scalars[1] * scale;
    record.majorRadius = model.scalars[0] * scale;
}

} // namespace

// All three references are both start values and results. The axis must arrive as a unit vector;
// accepted steps keep the half-angle strictly between 0 and a right angle.
void refineConeFit(const std::vector<glm::dvec3>& points, glm::dvec3& apex, glm::dvec3& axis,
                   double& halfAngle)
{
    RevolutionModel model;
    model.position = apex;
    model.axis = axis;
    model.scalars = {halfAngle};
    const RevolutionValid valid = [](const RevolutionModel& m) {
        return m.scalars[0] > 0.0 && m.scalars[0] < Math::kHalfPi;
    };
    // A failed solve leaves the last accepted cone standing.
    refineRevolution(points, model, coneResidual, valid, {1e-8, 80});
    apex = model.position;
    axis = model.axis;
    halfAngle = model.scalars[0];
}

bool fitConeFromNormals(StepFaceRecord& record, double area, const glm::dvec3& normalSum,
                        const glm::dmat3& normalScatter, const std::vector<glm::dvec3>& points,
                        const glm::dvec3& origin, const glm::dvec3* givenAxis, double scale)
{
    // The sums are divided by twice the area, so their weights must add up to that and the area
    // must be positive.
    const double w = 2.0 * area;
    const glm::dvec3 mean = normalSum / w;
    const glm::dmat3 scatter = normalScatter - w * glm::outerProduct(mean, mean);
    glm::dvec3 axis;
    if (givenAxis)
        axis = *givenAxis / glm::length(*givenAxis);
    else if (!smallestEigenvector(scatter, axis))
        return false;
    const double f = std::abs(glm::dot(axis, mean));
    // Normals across the axis are a cylinder, along it a plane.
    if (!(f >= 0.01) || !(f <= 0.99999))
        return false;
    // The variance of the normals' component along the axis; above 1e-4, a deviation of 0.01, the
    // angle is not constant enough for a cone.
    if (glm::dot(axis, scatter * axis) / w > 1e-4)
        return false;
    // That component is the sine of the half-angle: 0.5 means 30 degrees.
    double alpha = std::asin(f);
    const double t0 = std::tan(alpha);

    const glm::dvec3 u = perpendicularUnitVector(axis);
    const glm::dvec3 v = glm::cross(axis, u);
    const std::vector<glm::dvec3> p = scaled(points, scale);
    std::vector<std::vector<double>> rows;
    std::vector<double> rhs;
    rows.reserve(p.size());
    rhs.reserve(p.size());
    for (const glm::dvec3& q : p) {
        const double pu = glm::dot(q, u);
        const double pv = glm::dot(q, v);
        const double ph = glm::dot(q, axis);
        // With the slope t0 held fixed, the cone equation is linear in the apex, so four unknowns
        // suffice: two offsets across the axis, the axial term -t0² times the apex height, and a
        // constant.
        rows.push_back({2 * pu, 2 * pv, 2 * ph, 1.0});
        rhs.push_back(pu * pu + pv * pv - t0 * t0 * ph * ph);
    }
    std::vector<double> x;
    if (!solveLeastSquares(rows, rhs, x))
        return false;
    // Must come before the flip below, since x[2] was solved for the old axis direction. With t0 =
    // 0.5 and x[2] = -0.5 the apex sits at height 2, above the local origin, so the axis is turned
    // round.
    glm::dvec3 apex = x[0] * u + x[1] * v - (x[2] / (t0 * t0)) * axis;
    if (x[2] / t0 < 0.0)
        axis = -axis;
    refineConeFit(p, apex, axis, alpha);

    const double t = std::tan(alpha);
    double hMax = 0.0;
    double rMax = 0.0;
    double squares = 0.0;
    for (const glm::dvec3& q : p) {
        double h = 0.0, rho = 0.0;
        heightAndRadius(q, apex, axis, h, rho);
        // One point behind the apex by more than 0.001 in unscaled length rejects the cone.
        if (h < -0.001 / scale)
            return false;
        const double r = std::abs(rho - h * t) * std::cos(alpha) * scale;
        hMax = std::max(hMax, h);
        rMax = std::max(rMax, r);
        squares += r * r;
    }
    if (alpha < 0.01)
        return false;
    // The points alone may suit a cone of another slope, so the refined angle must still agree
    // with the normals to within 0.01 in sine.
    if (std::abs(std::sin(alpha) - std::abs(glm::dot(axis, mean))) > 0.01)
        return false;
    if (p.empty() || !std::isfinite(rMax) || !std::isfinite(squares))
        return false;
    if (rMax > std::max(0.001 * scale, 0.001))
        return false;
    if (std::sqrt(squares / static_cast<double>(p.size())) > std::max(0.0005 * scale, 0.001))
        return false;
    writeCone(record, axis, origin + scale * (apex + hMax * axis), t * hMax * scale, alpha);
    return true;
}

void fitConeSphereOrTorus(StepFaceRecord& record, const std::vector<glm::dvec3>& points,
                          const glm::dvec3& origin)
{
    if (points.empty())
        return;
    // Dividing by the farthest distance brings all points within length 1. That keeps the
    // fourth-power terms of the torus comparable with the linear ones and gives fixed thresholds
    // the same meaning for small and large parts.
    const double scale = largestLength(points);
    if (!(scale > 1e-8))
        return;
    const std::vector<glm::dvec3> p = scaled(points, scale);
    // The first stage that passes its own tolerance decides the kind, so the order matters. If all
    // three fail, the record stays as it was.
    if (coneStage(record, p, origin, scale))
        return;
    if (sphereStage(record, p, origin, scale))
        return;
    torusStage(record, p, origin, scale);
}

} // namespace StepFaceSelection
