/*
 * Turns planning results into layer sets by handing the shared fill routine two callbacks: one
 * makes the pose of an atom, the other decides the flag of a segment. A small rule set carried
 * into both selects direction snapping and the shift of the tool point. The plain build takes
 * snapping from its caller and never shifts; the tapered build always snaps, may shift, and then
 * recounts the poses to decide whether the set is valid.
 */
#include "toolpath/fouraxis/finishing/FinishMdsLayerSets.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/contours/MdsLayerSetFill.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace FourAxisFinishing {

namespace {

constexpr float kFinishBin = 0.0872664675f; // 5 degrees

// The allowed direction nearest to a, or a itself for an empty set.
float snappedAngle(float a, const FourAxisContours::DirectionSet& allowed)
{
    float best = a, bestDistance = 0.0f;
    bool found = false;
    for (int k = 0; k < FourAxisContours::kToolDirectionCount; ++k) {
        if (!allowed.Test(k))
            continue;
        // Angles wrap, so the shorter way round counts. For a = 6.25 direction 0 has a gap of 6.25
        // but a distance of only about 0.033. This needs a within one turn from 0; outside that
        // range the second term can go negative.
        const float gap = std::fabs(float(k) * kFinishBin - a);
        const float distance = std::min(gap, Math::kTwoPiF - gap);
        if (!found || distance < bestDistance) {
            best = float(k) * kFinishBin;
            bestDistance = distance;
            found = true;
        }
    }
    return best;
}

// The defaults leave directions and tool points as planned.
struct PoseRules
{
    bool snap = false;
    float ballShift = 0.0f; // a tapered ball's tip radius, else 0
};

FourAxisContours::PipelinePose finishAtomPose(const FourAxisContours::MdsLayerSet& set,
                                              const FourAxisContours::ContourAtom& atom,
                                              const FourAxisContours::DirectionArc* span,
                                              const PoseRules& rules, bool fastVerified)
{
    // An atom without a span uses its normal as the direction and gets neither snapping nor shift.
    glm::vec3 planning = atom.normal;
    if (span != nullptr) {
        float a = FourAxisContours::AtomSpanAngle(atom, *span);
        if (rules.snap)
            a = snappedAngle(a, span->directions);
        planning = glm::vec3(std::cos(a), std::sin(a), 0.0f);
    }
    glm::vec3 toolPoint = atom.toolPoint;
    // The shift uses the direction after snapping, so it must follow the block above. It vanishes
    // when the direction equals the normal; with a radius of 3, normal (1,0,0) and direction
    // (0,1,0) it is (3,-3,0). The normal is normalized here, so its length does not scale the
    // shift.
    if (rules.ballShift != 0.0f && span != nullptr)
        toolPoint += rules.ballShift * (glm::normalize(atom.normal) - glm::normalize(planning));
    return FourAxisContours::PipelineAtomPose(set, atom, toolPoint, planning, fastVerified ? 0 : 1);
}

void buildSet(FourAxisContours::MdsLayerSet& out, const FourAxisContours::PlanningResult& in,
              const glm::vec3& sliceNormal, const PoseRules& rules)
{
    FourAxisContours::FillMdsLayerSet(
        out, in, sliceNormal,
        [&rules](const FourAxisContours::MdsLayerSet& set,
                 const FourAxisContours::ContourAtom& atom,
                 const FourAxisContours::DirectionArc* span,
                 const FourAxisContours::MdsSegment& segment) {
            return finishAtomPose(set, atom, span, rules, segment.fast_verified);
        },
        [&rules](const FourAxisContours::MdsSegment& segment) {
            // Without snapping the flag is false whatever the segment carries.
            return rules.snap && (segment.mesh_verified || segment.fast_verified);
        });
}

} // namespace

void BuildFinishMdsLayerSet(FourAxisContours::MdsLayerSet& out,
                            const FourAxisContours::PlanningResult& in,
                            const glm::vec3& sliceNormal, bool snapDirections)
{
    buildSet(out, in, sliceNormal, PoseRules{snapDirections, 0.0f});
}

void AssembleTaperedFinishLayerSet(FourAxisContours::MdsLayerSet& out,
                                   const FourAxisContours::PlanningResult& backbone,
                                   const glm::vec3& sliceNormal, const ToolGeometry& tool)
{
    PoseRules rules;
    rules.snap = true;
    // Other cutters keep a shift of 0, which switches the shift off. A tip diameter of 6 gives a
    // shift radius of 3.
    if (tool.kind == 2 && tool.variant == 1)
        rules.ballShift = float(0.5 * tool.tipDiameter);
    buildSet(out, backbone, sliceNormal, rules);
    // Counted after the fill from the poses really stored, replacing whatever count and validity
    // the fill left. A backbone that yields no pose gives an invalid set.
    std::uint64_t poses = 0;
    for (const FourAxisContours::MdsLayer& layer : out.layers)
        for (const std::vector<FourAxisContours::PipelinePose>& segment : layer.segments)
            poses += segment.size();
    out.poseCount = poses;
    out.valid = poses != 0;
}

} // namespace FourAxisFinishing
