#pragma once
// The walk both contour planners' results take into an MDS layer set: the
// set's frame, per planned layer its mean atom height, and every MDS segment
// as tool poses under its layer. The planners' segment records differ, so
// the walk takes the pose and the segment flag from its caller.

#include "toolpath/fouraxis/contours/ContourAtom.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"
#include "toolpath/fouraxis/contours/MdsLayerSetBuild.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <map>
#include <utility>

namespace FourAxisContours {

// An atom's tool angle on its span, in [0, one turn): the angle of the
// atom's normal when the span holds every direction, else the span's middle.
float AtomSpanAngle(const FourAxisContours::ContourAtom& atom,
                    const FourAxisContours::DirectionArc& span);

// The pipeline pose of a tool standing at the planning point toolPoint along
// the planning direction, with the atom's surface normal and the union of
// its arcs' directions.
PipelinePose PipelineAtomPose(const MdsLayerSet& set, const FourAxisContours::ContourAtom& atom,
                              const glm::vec3& toolPoint, const glm::vec3& planning,
                              std::uint8_t adjusted);

// Resets out and fills it from a planner result in: per layer the mean
// atom height (in pipeline coordinates along sliceNormal) and the segments
// of at least two poses (a closed one repeats its first pose), each pose
// poseOf(out, atom, its span or nullptr, segment), each flag
// flagOf(segment). A segment naming a layer the planner has not gets a layer
// of index -1 and height 0.
template <typename Result, typename PoseOf, typename FlagOf>
void FillMdsLayerSet(MdsLayerSet& out, const Result& in, const glm::vec3& sliceNormal,
                     PoseOf poseOf, FlagOf flagOf)
{
    out = MdsLayerSet{};
    out.valid = true;
    out.sliceNormal = sliceNormal;
    out.rotation = in.rotation;
    out.translation = in.planning_translation;

    std::map<std::int32_t, MdsLayer> layers;
    for (const FourAxisContours::LayerAtoms& planned : in.layers) {
        MdsLayer& layer = layers.try_emplace(planned.layer).first->second;
        layer.layerIndex = planned.layer;
        double sum = 0.0;
        std::uint64_t count = 0;
        for (const std::vector<FourAxisContours::ContourAtom>& contour : planned.contours)
            for (const FourAxisContours::ContourAtom& atom : contour) {
                sum += glm::dot(sliceNormal, MapPlanningPoint(out, atom.contactPoint));
                ++count;
            }
        layer.height = count == 0 ? 0.0f : float(sum / double(count));
    }

    const std::size_t planned = std::min(in.layers.size(), in.layer_segments.size());
    for (std::size_t i = 0; i < planned; ++i) {
        const std::vector<std::vector<FourAxisContours::ContourAtom>>& contours =
            in.layers[i].contours;
        for (const auto& segment : in.layer_segments[i]) {
            std::vector<PipelinePose> poses;
            if (segment.contour >= 0 && std::size_t(segment.contour) < contours.size()) {
                const std::vector<FourAxisContours::ContourAtom>& atoms =
                    contours[std::size_t(segment.contour)];
                for (std::size_t k = 0; k < segment.atoms.size(); ++k) {
                    const std::int32_t a = segment.atoms[k];
                    if (a < 0 || std::size_t(a) >= atoms.size())
                        break;
                    poses.push_back(poseOf(out, atoms[std::size_t(a)],
                                           k < segment.arcs.size() ? &segment.arcs[k] : nullptr,
                                           segment));
                }
            }
            if (segment.closed_loop && poses.size() >= 2)
                poses.push_back(poses.front());
            if (poses.size() < 2)
                continue;
            MdsLayer& layer = layers.try_emplace(segment.layer).first->second;
            layer.segments.push_back(std::move(poses));
            layer.segmentContours.push_back(segment.contour);
            layer.segmentFlags.push_back(flagOf(segment));
        }
    }
    out.layers.reserve(layers.size());
    for (auto& entry : layers)
        out.layers.push_back(std::move(entry.second));
}

} // namespace FourAxisContours
