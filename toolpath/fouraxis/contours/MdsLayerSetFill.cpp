/*
 * Turns one atom into a pipeline pose and picks the tool angle for its arc, as the steps a pose
 * callback of FillMdsLayerSet is built from.
 */
#include "toolpath/fouraxis/contours/MdsLayerSetFill.h"

#include "geometry/MathConstants.h"

#include <glm/matrix.hpp>

#include <cmath>

namespace FourAxisContours {
namespace {

// Every direction reachable: the arc spans the whole turn (less a rounding).
constexpr float kSpanWholeTurn = Math::kTwoPiF - 1e-5f;

} // namespace

float AtomSpanAngle(const FourAxisContours::ContourAtom& atom,
                    const FourAxisContours::DirectionArc& span)
{
    // The middle of a full turn would depend only on where the arc happens to start. An arc across
    // zero can pass one turn: start 6.0 and width 1.0 give 6.5, which wraps to about 0.217.
    float a = span.width >= kSpanWholeTurn ? std::atan2(atom.normal.y, atom.normal.x)
                                           : span.start + span.width / 2.0f;
    a = std::fmod(a, Math::kTwoPiF);
    if (a < 0.0f)
        a += Math::kTwoPiF;
    return a;
}

PipelinePose PipelineAtomPose(const MdsLayerSet& set, const FourAxisContours::ContourAtom& atom,
                              const glm::vec3& toolPoint, const glm::vec3& planning,
                              std::uint8_t adjusted)
{
    const glm::mat3 back = glm::transpose(set.rotation);
    PipelinePose pose;
    pose.position = back * (toolPoint - set.translation);
    // Directions are rotated but not translated, and must not be zero because normalizing divides
    // by their length.
    pose.toolDirection = glm::normalize(back * planning);
    pose.surfaceNormal = glm::normalize(back * atom.normal);
    pose.adjusted = adjusted;
    FourAxisContours::DirectionSet mask;
    for (const FourAxisContours::DirectionArc& arc : atom.arcs)
        mask |= arc.directions;
    pose.directionMask = DirectionMaskWords(mask);
    return pose;
}

} // namespace FourAxisContours
