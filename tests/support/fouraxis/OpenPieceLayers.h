#pragma once
// Planning-frame slices as the roughing and rest roads and benches lay them
// out by hand: every contour's consecutive points make one piece, the
// contour stays open (its last point is not joined back to its first) and
// no piece is dropped, whatever its length; a layer's height is its first
// point's Z. The planner's own UnoffsetLayersFromSlices differs: it closes
// each contour and drops pieces of no length.

#include "toolpath/fouraxis/roughing/PlanningFrameSlicing.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"

#include <glm/common.hpp>

#include <cstddef>
#include <utility>
#include <vector>

namespace brenwick::test::fouraxis {

inline std::vector<CoarsePath4d::RoughingLayer> openPieceLayers(const Path4d::SlicedLayers& sliced)
{
    std::vector<CoarsePath4d::RoughingLayer> layers;
    for (const auto& [index, contours] : sliced) {
        CoarsePath4d::RoughingLayer layer;
        layer.Slice = index;
        layer.Height = contours.front().front().z;
        for (const auto& contour : contours) {
            layer.Contours.emplace_back();
            for (std::size_t i = 0; i + 1 < contour.size(); ++i) {
                CoarsePath4d::AtomicSegment s;
                s.Start = contour[i];
                s.End = contour[i + 1];
                s.BoundsMin = glm::min(s.Start, s.End);
                s.BoundsMax = glm::max(s.Start, s.End);
                s.SurfacePoint = 0.5f * (s.Start + s.End);
                layer.Contours.back().push_back(s);
            }
        }
        layers.push_back(std::move(layer));
    }
    return layers;
}

} // namespace brenwick::test::fouraxis
