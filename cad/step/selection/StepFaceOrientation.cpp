/*
 * Decides from the records alone how faces relate: each face is put into an orientation class by
 * comparing its axis with Z, and pairs are compared by class, direction, radius and height. The
 * group test builds on the other checks, taking the classes first, then parallel planes, then the
 * optional height band around the seed. Lengths and ranges are checked before use, so degenerate
 * or non-finite directions end as the other class or as a failed test.
 */
#include "cad/step/selection/StepFaceOrientation.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "geometry/MathConstants.h"

#include <cmath>

namespace StepFaceSelection {

namespace {

// The length in single precision, as the records store their directions.
float singleLength(const glm::vec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

bool radiiMatch(double a, double b, double tolerance)
{
    // The negated comparisons also reject NaN, and the lower bound keeps the division away from
    // zero. With a tolerance of 0.1, radii 10.5 and 10 give 1.05 and match, while 12 and 10 give
    // 1.2 and do not.
    if (!(a > 0.01) || !(b > 0.01))
        return false;
    const double ratio = a / b;
    return ratio >= 1.0 - tolerance && ratio <= 1.0 + tolerance;
}

bool orderedFiniteRange(const StepFaceRecord& r)
{
    return std::isfinite(r.zMin) && std::isfinite(r.zMax) && r.zMin <= r.zMax;
}

// The seed's height band: same bottom, top and height within 0.5; or, for
// a torus blend running along the seed's ring, overlapping heights with
// one matching end.
bool withinSeedHeight(const StepFaceRecord& seed, const StepFaceRecord& current,
                      const StepFaceRecord& candidate)
{
    if (!orderedFiniteRange(seed) || !orderedFiniteRange(candidate))
        return false;
    const double bottom = std::abs(seed.zMin - candidate.zMin);
    const double top = std::abs(seed.zMax - candidate.zMax);
    const double height = std::abs((seed.zMax - seed.zMin) - (candidate.zMax - candidate.zMin));
    // For a seed from 0 to 10, a candidate from 0.3 to 10.4 passes. One from 0.4 to 9.6 has both
    // ends within 0.5 but is 0.8 shorter, so it fails here.
    if (height <= 0.5 && bottom <= 0.5 && top <= 0.5)
        return true;
    const bool tori = seed.surfaceKind == StepSurfaceKind::Torus &&
                      current.surfaceKind == StepSurfaceKind::Torus &&
                      candidate.surfaceKind == StepSurfaceKind::Torus;
    if (!tori || seed.blendRole != current.blendRole || seed.blendRole != candidate.blendRole)
        return false;
    // Matching within tolerances is not transitive, so all three pairs are tested; otherwise a
    // chain of small differences could drift away from the seed.
    if (!isSameStepSurface(&seed, &current) || !isSameStepSurface(&seed, &candidate) ||
        !isSameStepSurface(&current, &candidate))
        return false;
    // A negative overlap is a gap, of which up to 0.5 is accepted. For a seed from 0 to 4, a
    // candidate from 4.3 to 4.4 has its top within 0.4 and an overlap of -0.3, so it passes.
    const double overlap =
        std::min(seed.zMax, candidate.zMax) - std::max(seed.zMin, candidate.zMin);
    return (bottom <= 0.5 || top <= 0.5) && overlap >= -0.5;
}

} // namespace

FaceOrientationClass classifyStepFaceOrientation(const StepFaceRecord& record, double angleDegrees)
{
    const float length = singleLength(record.axis);
    // NaN needs its own test, because both comparisons would be false for it; the upper bound also
    // catches infinite lengths.
    if (std::isnan(length) || length > 1e6f || static_cast<double>(length) < 1e-6)
        return otherOrientation;
    // This is the absolute cosine of the angle between the axis and Z, so axes pointing up and
    // down count alike.
    const double s = std::abs(static_cast<double>(record.axis.z)) / static_cast<double>(length);
    const double angle = angleDegrees * Math::kRadPerDeg;
    switch (record.surfaceKind) {
    case StepSurfaceKind::Cylinder:
    case StepSurfaceKind::Cone:
    case StepSurfaceKind::Other:
        // At 15 degrees the bound is about 0.966: an axis 10 degrees off Z gives 0.985 and counts
        // as a wall.
        return s >= std::cos(angle) ? verticalWall : otherOrientation;
    case StepSurfaceKind::Plane:
        if (s >= 0.9999)
            return horizontalPlane;
        // For a plane the axis is its normal, so a wall has a small cosine: at 15 degrees the
        // bound is about 0.259, and a normal 10 degrees out of the XY plane gives 0.174. The floor
        // of 1e-6 lets an exactly vertical plane pass even at an angle of zero.
        return s < std::max(1e-6, std::sin(angle)) ? verticalWall : otherOrientation;
    default:
        return otherOrientation;
    }
}

FaceOrientationClass growthOrientationClass(const StepFaceRecord& record, double angleDegrees)
{
    // The classification looks only at the axis, so an upright 45 degree cone would pass as a wall
    // without this check. The semi-angle is stored in radians, the threshold is in degrees.
    if (record.surfaceKind == StepSurfaceKind::Cone &&
        std::abs(record.semiAngle * Math::kDegPerRad) >= angleDegrees)
        return otherOrientation;
    return classifyStepFaceOrientation(record, angleDegrees);
}

bool areStepDirectionsParallel(const glm::vec3& a, const glm::vec3& b)
{
    const double la = singleLength(a);
    const double lb = singleLength(b);
    if (!(la >= 1e-6) || !(lb >= 1e-6))
        return false;
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z;
    // The absolute value makes opposite directions count as parallel.
    return std::abs(static_cast<double>(dot)) / (la * lb) > 0.9659;
}

bool isSameStepSurface(const StepFaceRecord* a, const StepFaceRecord* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    const auto curved = [](int32_t kind) {
        return kind == StepSurfaceKind::Cylinder || kind == StepSurfaceKind::Sphere ||
               kind == StepSurfaceKind::Cone || kind == StepSurfaceKind::Torus;
    };
    if (!curved(a->surfaceKind) || a->surfaceKind != b->surfaceKind ||
        a->isInternal != b->isInternal)
        return false;
    // Always the process-wide tolerance, whatever record the caller grows with.
    const double tolerance = g_step_face_similarity_config().radiusRatioTolerance;
    if (!radiiMatch(a->radius, b->radius, tolerance))
        return false;
    switch (a->surfaceKind) {
    // A sphere is decided by its radius alone and returns before the axis comparison below.
    case StepSurfaceKind::Sphere:
        return true;
    case StepSurfaceKind::Cone:
        if (!(std::abs(a->semiAngle - b->semiAngle) <= 0.0873))
            return false;
        break;
    case StepSurfaceKind::Torus:
        if (!radiiMatch(a->majorRadius, b->majorRadius, tolerance))
            return false;
        break;
    default:
        break;
    }
    return areStepDirectionsParallel(a->axis, b->axis);
}

bool canJoinStepFaceGroup(const StepFaceRecord* seed, const StepFaceRecord* current,
                          const StepFaceRecord* candidate, const StepFaceSimilarityConfig& config,
                          int32_t* reason)
{
    // Preset so that the early returns below need not set it; only the height band and success
    // overwrite it.
    if (reason != nullptr)
        *reason = StepFaceJoinReason::FaceTest;
    if (seed == nullptr || current == nullptr || candidate == nullptr)
        return false;
    const double angle = config.verticalAngleThreshold;
    const FaceOrientationClass a = growthOrientationClass(*current, angle);
    const FaceOrientationClass b = growthOrientationClass(*candidate, angle);
    if (a != b)
        return false;
    // Both classes are equal here, so testing one is enough. Walls get no direction test, which
    // lets a group run around a corner from one wall to another at right angles to it.
    if (a == horizontalPlane && !areStepDirectionsParallel(current->axis, candidate->axis))
        return false;
    if (config.chainWithinSeedHeight && !withinSeedHeight(*seed, *current, *candidate)) {
        if (reason != nullptr)
            *reason = StepFaceJoinReason::SeedHeight;
        return false;
    }
    if (reason != nullptr)
        *reason = StepFaceJoinReason::Joins;
    return true;
}

bool isStepVerticalWall(const StepFaceRecord& record, double angleDegrees)
{
    const float length = singleLength(record.axis);
    if (!(length >= 1e-6f) || !(length <= 1e6f))
        return false;
    if (record.surfaceKind == StepSurfaceKind::Cone &&
        std::abs(record.semiAngle * Math::kDegPerRad) >= angleDegrees)
        return false;
    const double s = std::abs(static_cast<double>(record.axis.z)) / static_cast<double>(length);
    const double angle = angleDegrees * Math::kRadPerDeg;
    switch (record.surfaceKind) {
    case StepSurfaceKind::Cylinder:
    case StepSurfaceKind::Cone:
    case StepSurfaceKind::Other:
        return s >= std::cos(angle);
    case StepSurfaceKind::Plane:
        // At an angle of 90 degrees the sine reaches 1, and only the fixed bound then keeps
        // horizontal planes out.
        return s < 0.9999 && s < std::max(1e-6, std::sin(angle));
    default:
        return false;
    }
}

} // namespace StepFaceSelection
