/*
 * Sorts faces into orientation classes and decides which blockers do not count. recordsAxesInFrame
 * prepares the axes that classifyShadingFace reads, and the two drop tests then work on the
 * resulting classes: dropsBlockerFace before any hit is known, dropsBlendHitAt once a distance is.
 * Both ignore only blockers of vertical walls.
 */
#include "cad/step/selection/TopShadingRules.h"

#include "cad/step/StepFaceSelection.h"
#include "geometry/MathConstants.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace StepFaceSelection {

ShadingFaceClass classifyShadingFace(const StepFaceRecord& frameRecord,
                                     const StepFaceRecord& modelRecord, double verticalAngleDeg,
                                     double coneAngleDeg)
{
    ShadingFaceClass c;
    const double coneDegrees = std::abs(modelRecord.semiAngle * Math::kDegPerRad);
    // The limit itself counts as steep: with 10 degrees, a 10 degree cone is other and a 9 degree
    // cone is a cylindrical wall.
    const bool steepCone =
        modelRecord.surfaceKind == StepSurfaceKind::Cone && coneDegrees >= coneAngleDeg;
    c.orientation =
        steepCone ? otherOrientation : classifyStepFaceOrientation(frameRecord, verticalAngleDeg);
    // This records the kind only; a cylinder lying on its side has it set too, so callers must
    // also check the orientation.
    c.cylindricalWall = modelRecord.surfaceKind == StepSurfaceKind::Cylinder ||
                        (modelRecord.surfaceKind == StepSurfaceKind::Cone && !steepCone);
    c.plane = modelRecord.surfaceKind == StepSurfaceKind::Plane;
    return c;
}

bool dropsBlockerFace(const ShadingFaceClass& s, const ShadingFaceClass& b, int32_t bKind,
                      bool adjacent)
{
    if (s.orientation != verticalWall)
        return false;
    if (b.orientation == verticalWall)
        return true;
    if (s.cylindricalWall && adjacent) {
        if (b.plane && b.orientation == horizontalPlane)
            return true;
        const bool rounded = bKind == StepSurfaceKind::Cone || bKind == StepSurfaceKind::Other ||
                             bKind == StepSurfaceKind::Torus;
        // An adjacent sphere or cylinder is not covered and can still shade a cylindrical wall.
        if (rounded && b.orientation == otherOrientation)
            return true;
    }
    return s.plane && adjacent;
}

bool dropsBlendHitAt(const ShadingFaceClass& s, const ShadingFaceClass& b,
                     const StepFaceRecord& bRecord, double distance)
{
    return s.orientation == verticalWall && s.plane && b.orientation == otherOrientation &&
           bRecord.blendRole == StepFaceBlendRole::EdgeBlend &&
           distance <= std::max(bRecord.blendSize + 1.0, 3.0);
}

std::vector<StepFaceRecord> recordsAxesInFrame(const std::vector<StepFaceRecord>& records,
                                               const glm::mat4& modelToFrame)
{
    // Only the 3x3 part is used, because an axis is a direction and must not be translated.
    const glm::mat3 rotation(modelToFrame);
    std::vector<StepFaceRecord> out = records;
    for (StepFaceRecord& r : out)
        r.axis = rotation * r.axis;
    return out;
}

} // namespace StepFaceSelection
