#include "FinishMdsLayerSets.h"
#include "MdsLayerSetBuild.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <map>

namespace cpu_pathplan {

namespace {

constexpr float kFinishFullSpan = 6.2831755f;
constexpr float kFinishTurn = 6.2831855f;
constexpr float kFinishBin = 0.0872664675f; // 5 degrees

// The allowed direction nearest to a, or a itself for an empty set.
float snappedAngle(float a, const FourAxis::DirectionSet& allowed)
{
    float best = a, bestDistance = 0.0f;
    bool found = false;
    for (int k = 0; k < FourAxis::kToolDirectionCount; ++k) {
        if (!allowed.Test(k))
            continue;
        const float gap = std::fabs(float(k) * kFinishBin - a);
        const float distance = std::min(gap, kFinishTurn - gap);
        if (!found || distance < bestDistance) {
            best = float(k) * kFinishBin;
            bestDistance = distance;
            found = true;
        }
    }
    return best;
}

struct PoseRules
{
    bool snap = false;
    float ballShift = 0.0f; // a tapered ball's tip radius, else 0
};

MdsPose finishAtomPose(const MdsLayerSet& set, const FourAxis::ContourAtom& atom,
                       const FourAxis::DirectionArc* span, const PoseRules& rules,
                       bool fastVerified)
{
    const glm::mat3 back = glm::transpose(set.rotation);
    glm::vec3 planning = atom.normal;
    if (span != nullptr) {
        float a = span->width >= kFinishFullSpan ? std::atan2(atom.normal.y, atom.normal.x)
                                                 : span->start + span->width / 2.0f;
        a = std::fmod(a, kFinishTurn);
        if (a < 0.0f)
            a += kFinishTurn;
        if (rules.snap)
            a = snappedAngle(a, span->directions);
        planning = glm::vec3(std::cos(a), std::sin(a), 0.0f);
    }
    glm::vec3 toolPoint = atom.toolPoint;
    if (rules.ballShift != 0.0f && span != nullptr)
        toolPoint += rules.ballShift * (glm::normalize(atom.normal) - glm::normalize(planning));
    MdsPose pose;
    pose.position = back * (toolPoint - set.translation);
    pose.toolDirection = glm::normalize(back * planning);
    pose.surfaceNormal = glm::normalize(back * atom.normal);
    pose.adjusted = fastVerified ? 0 : 1;
    FourAxis::DirectionSet mask;
    for (const FourAxis::DirectionArc& arc : atom.arcs)
        mask |= arc.directions;
    pose.directionMask = DirectionMaskWords(mask);
    return pose;
}

void buildSet(MdsLayerSet& out, const FinishPath4d::PlanningResult& in,
              const glm::vec3& sliceNormal, const PoseRules& rules)
{
    out = MdsLayerSet{};
    out.valid = true;
    out.sliceNormal = sliceNormal;
    out.rotation = in.rotation;
    out.translation = in.planning_translation;

    std::map<std::int32_t, MdsLayer> layers;
    for (const FourAxis::LayerAtoms& planned : in.layers) {
        MdsLayer& layer = layers.try_emplace(planned.layer).first->second;
        layer.layerIndex = planned.layer;
        double sum = 0.0;
        std::uint64_t count = 0;
        for (const std::vector<FourAxis::ContourAtom>& contour : planned.contours)
            for (const FourAxis::ContourAtom& atom : contour) {
                sum += glm::dot(sliceNormal, MapPlanningPoint(out, atom.contactPoint));
                ++count;
            }
        layer.height = count == 0 ? 0.0f : float(sum / double(count));
    }

    const std::size_t planned = std::min(in.layers.size(), in.layer_segments.size());
    for (std::size_t i = 0; i < planned; ++i) {
        const std::vector<std::vector<FourAxis::ContourAtom>>& contours = in.layers[i].contours;
        for (const FinishPath4d::MdsSegment& segment : in.layer_segments[i]) {
            std::vector<MdsPose> poses;
            if (segment.contour >= 0 && std::size_t(segment.contour) < contours.size()) {
                const std::vector<FourAxis::ContourAtom>& atoms =
                    contours[std::size_t(segment.contour)];
                for (std::size_t k = 0; k < segment.atoms.size(); ++k) {
                    const std::int32_t a = segment.atoms[k];
                    if (a < 0 || std::size_t(a) >= atoms.size())
                        break;
                    poses.push_back(
                        finishAtomPose(out, atoms[std::size_t(a)],
                                       k < segment.arcs.size() ? &segment.arcs[k] : nullptr, rules,
                                       segment.fast_verified));
                }
            }
            if (segment.closed_loop && poses.size() >= 2)
                poses.push_back(poses.front());
            if (poses.size() < 2)
                continue;
            MdsLayer& layer = layers.try_emplace(segment.layer).first->second;
            layer.segments.push_back(std::move(poses));
            layer.segmentContours.push_back(segment.contour);
            layer.segmentFlags.push_back(rules.snap &&
                                         (segment.mesh_verified || segment.fast_verified));
        }
    }
    out.layers.reserve(layers.size());
    for (auto& entry : layers)
        out.layers.push_back(std::move(entry.second));
}

} // namespace

void BuildFinishMdsLayerSet(MdsLayerSet& out, const FinishPath4d::PlanningResult& in,
                            const glm::vec3& sliceNormal, bool snapDirections)
{
    buildSet(out, in, sliceNormal, PoseRules{snapDirections, 0.0f});
}

void AssembleTaperedFinishLayerSet(MdsLayerSet& out, const FinishPath4d::PlanningResult& backbone,
                                   const glm::vec3& sliceNormal, const ToolGeometry& tool)
{
    PoseRules rules;
    rules.snap = true;
    if (tool.kind == 2 && tool.variant == 1)
        rules.ballShift = float(0.5 * tool.tipDiameter);
    buildSet(out, backbone, sliceNormal, rules);
    std::uint64_t poses = 0;
    for (const MdsLayer& layer : out.layers)
        for (const std::vector<MdsPose>& segment : layer.segments)
            poses += segment.size();
    out.poseCount = poses;
    out.valid = poses != 0;
}

} // namespace cpu_pathplan
