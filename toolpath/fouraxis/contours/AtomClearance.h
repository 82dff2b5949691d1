#pragma once
// Whether a cutter placed at an atom along one tool direction comes too close
// to the other atoms of its layer. The middle stage tests the cutter's
// sampled profile as capsules; the finishing stage tests the exact solid
// (cylinder, ball and frustum) of its collision tool.

#include "toolpath/fouraxis/contours/AtomTree.h"
#include "toolpath/fouraxis/contours/ContourAtom.h"
#include "toolpath/fouraxis/contours/MdsPose.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace FourAxisContours {
class MiddlePlanner;
} // namespace FourAxisContours
namespace FourAxisContours {
class FinishPlanner;

// What the traversal carries down to the leaf tests for one atom and one
// direction.
template <typename StagePlanner> struct BasicAtomClearanceQuery
{
    std::uint64_t contour = 0; // the tested atom's list
    // Cumulative lengths along the list's tool points; the last is the perimeter.
    const std::vector<float>* arcLengths = nullptr;
    std::uint64_t atom = 0;
    // Atoms of the same list at most this far along it, either way round,
    // never count as obstacles.
    float neighbourhood = 0.0f;
    MdsPose pose;
    const StagePlanner* planner = nullptr;
    glm::vec3 boxMin{0.0f};
    glm::vec3 boxMax{0.0f};
};

using MiddleAtomClearanceQuery = BasicAtomClearanceQuery<MiddlePlanner>;

// True when no atom under node collides with the tool of the query. The
// probe is the capsule from origin along vector (squared length
// vectorLengthSquared) grown by extraRadius, inside the query box.
bool ToolClearOfAtomTree(const AtomTree& tree, std::int32_t node, const glm::vec3& queryMin,
                         const glm::vec3& queryMax, const glm::vec3& origin,
                         const glm::vec3& vector, float vectorLengthSquared, float extraRadius,
                         const MiddleAtomClearanceQuery& query);

// True when the planner's cutting tool, its cutting length cut to
// lengthLimit, touches the atom's segment at the pose: each band of the
// sampled profile is a capsule of its radius less the collision allowance.
// An invalid tool throws the std::invalid_argument of ValidateToolGeometry.
bool ToolProfileHitsSegment(const ContourAtom& atom, const MdsPose& pose,
                            const MiddlePlanner& planner, const glm::vec3& entryMin,
                            const glm::vec3& entryMax, const glm::vec3& queryMin,
                            const glm::vec3& queryMax, float lengthLimit);

using FinishAtomClearanceQuery = FourAxisContours::BasicAtomClearanceQuery<FinishPlanner>;

// An atom segment in the tool's frame: heights along the unit tool axis from
// the tool point, radial vectors across it, and the allowance taken off radii.
struct ToolFrameSegment
{
    float startHeight = 0.0f;     // hA
    float heightChange = 0.0f;    // hB - hA
    glm::vec3 startRadial{0.0f};  // rhoA
    glm::vec3 radialChange{0.0f}; // rhoB - rhoA
    float allowance = 0.0f;
};

// True when the segment enters the frustum from height z0 (radius r0) to z1
// (radius r1), radii shrunk by the allowance, cut off flat at both ends.
bool FrustumHitsSegment(const ToolFrameSegment& segment, double z0, double z1, double r0,
                        double r1);

// As the middle stage's, with the finishing planner's collision tool as an
// exact solid. A (nearly) zero tool direction counts as a hit.
bool ToolProfileHitsSegment(const FourAxisContours::ContourAtom& atom,
                            const FourAxisContours::MdsPose& pose, const FinishPlanner& planner,
                            const glm::vec3& entryMin, const glm::vec3& entryMax,
                            const glm::vec3& queryMin, const glm::vec3& queryMax,
                            float lengthLimit);

bool ToolClearOfAtomTree(const FourAxisContours::AtomTree& tree, std::int32_t node,
                         const glm::vec3& queryMin, const glm::vec3& queryMax,
                         const glm::vec3& origin, const glm::vec3& vector,
                         float vectorLengthSquared, float extraRadius,
                         const FinishAtomClearanceQuery& query);

} // namespace FourAxisContours
