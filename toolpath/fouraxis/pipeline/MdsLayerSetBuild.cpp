/*
 * Converts a planned four-axis result from planning coordinates back into model coordinates, as
 * layers of pose lists. BuildMdsLayerSet stores the rotation and translation in the output first,
 * because the point and pose helpers read them from there. One pass over the atoms sets the layer
 * heights and a second adds the segments. An ordered map joins the two passes, so layers come out
 * by ascending index.
 */
#include "MdsLayerSetBuild.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <map>

namespace cpu_pathplan {
namespace {

// Every direction reachable: the arc spans the whole turn (less a rounding).
constexpr float kFullSpan = 6.2831755f;
constexpr float kTurn = 6.2831855f;

MdsPose atomPose(const MdsLayerSet& set, const FourAxis::ContourAtom& atom,
                 const FourAxis::DirectionArc* span)
{
    // For a pure rotation the transpose is the inverse.
    const glm::mat3 back = glm::transpose(set.rotation);
    glm::vec3 planning = atom.normal;
    if (span != nullptr) {
        // A full-turn arc has no meaningful middle, so the normal's own angle is used. Otherwise
        // start 6.0 and width 1.0 give 6.5, which wraps to about 0.217.
        float a = span->width >= kFullSpan ? std::atan2(atom.normal.y, atom.normal.x)
                                           : span->start + span->width / 2.0f;
        a = std::fmod(a, kTurn);
        if (a < 0.0f)
            a += kTurn;
        planning = glm::vec3(std::cos(a), std::sin(a), 0.0f);
    }
    MdsPose pose;
    pose.position = back * (atom.toolPoint - set.translation);
    pose.toolDirection = glm::normalize(back * planning);
    pose.surfaceNormal = glm::normalize(back * atom.normal);
    pose.adjusted = 1;
    // Joins the directions of all the atom's arcs, not just those of the span that set the tool
    // direction.
    FourAxis::DirectionSet mask;
    for (const FourAxis::DirectionArc& arc : atom.arcs)
        mask |= arc.directions;
    pose.directionMask = DirectionMaskWords(mask);
    return pose;
}

MdsLayer& layerOf(std::map<std::int32_t, MdsLayer>& layers, std::int32_t index)
{
    return layers.try_emplace(index).first->second;
}

} // namespace

std::array<std::uint64_t, 2> DirectionMaskWords(const FourAxis::DirectionSet& set)
{
    std::array<std::uint64_t, 2> words{{0, 0}};
    for (int k = 0; k < FourAxis::kToolDirectionCount; ++k)
        if (set.Test(k))
            words[std::size_t(k / 64)] |= std::uint64_t(1) << (k % 64);
    return words;
}

glm::vec3 MapPlanningPoint(const MdsLayerSet& set, const glm::vec3& q)
{
    return glm::transpose(set.rotation) * (q - set.translation);
}

void BuildMdsLayerSet(MdsLayerSet& out, const FourAxis::PlanningResult& in,
                      const glm::vec3& sliceNormal)
{
    out = MdsLayerSet{};
    out.valid = true;
    out.sliceNormal = sliceNormal;
    out.rotation = in.rotation;
    out.translation = in.planning_translation;

    std::map<std::int32_t, MdsLayer> layers;
    for (const FourAxis::LayerAtoms& planned : in.layers) {
        MdsLayer& layer = layerOf(layers, planned.layer);
        layer.layerIndex = planned.layer;
        double sum = 0.0;
        std::uint64_t count = 0;
        for (const std::vector<FourAxis::ContourAtom>& contour : planned.contours)
            for (const FourAxis::ContourAtom& atom : contour) {
                sum += glm::dot(sliceNormal, MapPlanningPoint(out, atom.contactPoint));
                ++count;
            }
        // The height is the mean of the contact points along the slice normal: 1.0 and 1.2 give
        // 1.1. A layer without atoms gets 0 instead of a division by zero.
        layer.height = count == 0 ? 0.0f : float(sum / double(count));
    }

    const std::size_t planned = std::min(in.layers.size(), in.layer_segments.size());
    for (std::size_t i = 0; i < planned; ++i) {
        const std::vector<std::vector<FourAxis::ContourAtom>>& contours = in.layers[i].contours;
        for (const FourAxis::MdsSegment& segment : in.layer_segments[i]) {
            std::vector<MdsPose> poses;
            if (segment.contour >= 0 && std::size_t(segment.contour) < contours.size()) {
                const std::vector<FourAxis::ContourAtom>& atoms =
                    contours[std::size_t(segment.contour)];
                for (std::size_t k = 0; k < segment.atoms.size(); ++k) {
                    const std::int32_t a = segment.atoms[k];
                    // A bad index ends the segment but keeps the poses before it: indices 0, 1, 9
                    // over five atoms leave two.
                    if (a < 0 || std::size_t(a) >= atoms.size())
                        break;
                    poses.push_back(atomPose(out, atoms[std::size_t(a)],
                                             k < segment.arcs.size() ? &segment.arcs[k] : nullptr));
                }
            }
            // Repeating the first pose closes the loop, so three atoms give four poses. A lone
            // pose is not repeated and is dropped by the next test.
            if (segment.closed_loop && poses.size() >= 2)
                poses.push_back(poses.front());
            if (poses.size() < 2)
                continue;
            MdsLayer& layer = layerOf(layers, segment.layer);
            // These three lists run in parallel and must grow together.
            layer.segments.push_back(std::move(poses));
            layer.segmentContours.push_back(segment.contour);
            layer.segmentFlags.push_back(false);
        }
    }
    out.layers.reserve(layers.size());
    for (auto& entry : layers)
        out.layers.push_back(std::move(entry.second));
}

} // namespace cpu_pathplan
