/*
 * Supplies the two choices FillMdsLayerSet leaves to its caller, the pose of an atom and the flag
 * of a segment, and holds the point and mask conversions which that walk and PipelineAtomPose use
 * in turn.
 */
#include "toolpath/fouraxis/contours/MdsLayerSetBuild.h"

#include "toolpath/fouraxis/contours/MdsLayerSetFill.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace FourAxisContours {

std::array<std::uint64_t, 2> DirectionMaskWords(const FourAxisContours::DirectionSet& set)
{
    std::array<std::uint64_t, 2> words{{0, 0}};
    // Direction 70, for example, sets bit 6 of the second word.
    for (int k = 0; k < FourAxisContours::kToolDirectionCount; ++k)
        if (set.Test(k))
            words[std::size_t(k / 64)] |= std::uint64_t(1) << (k % 64);
    return words;
}

glm::vec3 MapPlanningPoint(const MdsLayerSet& set, const glm::vec3& q)
{
    // The transpose undoes the rotation only while the matrix is orthonormal, so a scaled one
    // would misplace points.
    return glm::transpose(set.rotation) * (q - set.translation);
}

void BuildMdsLayerSet(MdsLayerSet& out, const FourAxisContours::PlanningResult& in,
                      const glm::vec3& sliceNormal)
{
    FillMdsLayerSet(
        out, in, sliceNormal,
        [](const MdsLayerSet& set, const FourAxisContours::ContourAtom& atom,
           const FourAxisContours::DirectionArc* span, const FourAxisContours::MdsSegment&) {
            // The atom's normal stands in for the tool direction where the segment has fewer arcs
            // than atoms.
            glm::vec3 planning = atom.normal;
            if (span != nullptr) {
                const float a = AtomSpanAngle(atom, *span);
                planning = glm::vec3(std::cos(a), std::sin(a), 0.0f);
            }
            return PipelineAtomPose(set, atom, atom.toolPoint, planning, 1);
        },
        [](const FourAxisContours::MdsSegment&) { return false; });
}

} // namespace FourAxisContours
