#pragma once
// The roughing plan's layers: the planning-frame slices of the part turned
// into contours of short pieces. Roughing alone keeps the sliced contours as
// they are; with finishing, the contours are first grown by the finishing
// tool's radius, resampled, and each piece of the grown contour stands for
// the nearest point of the part.

#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/PlanningFrameSlicing.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"

#include <glm/geometric.hpp>

#include <vector>

namespace CoarsePath4d {

// Calls piece(a, b) for each piece UnoffsetLayersFromSlices makes of the
// contour, in order, without making it.
template <class Piece> void ForEachUnoffsetPiece(const Path4d::SliceContour& contour, Piece&& piece)
{
    if (contour.size() < 2)
        return;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const glm::vec3& a = contour[i];
        const glm::vec3& b = i + 1 < contour.size() ? contour[i + 1] : contour.front();
        const glm::vec3 d = b - a;
        if (glm::dot(d, d) > 1e-14f)
            piece(a, b);
    }
}

// The Height of the layer UnoffsetLayersFromSlices makes of a slice.
inline float UnoffsetSliceHeight(const std::vector<Path4d::SliceContour>& contours)
{
    return contours.front().empty() ? 0.0f : contours.front().front().z;
}

// One piece per pair of consecutive points, the last closing back to the
// first; pieces of squared length <= 1e-14 are skipped, contours without a
// piece and slices without a contour dropped. Height: the first point's Z.
std::vector<RoughingLayer> UnoffsetLayersFromSlices(const Path4d::SlicedLayers& slices);

// The offset form: outward by ToolTipRadius + 0.002 (round joins), resampled
// at AtomicSpacing; Start, End and SurfacePoint are the nearest points of the
// slice's own contours, CentrePoint the grown piece's midpoint, Normal the
// unit vector between them. Contours of at most 2 pieces are dropped.
std::vector<RoughingLayer> OffsetLayersFromSlices(const Path4d::SlicedLayers& slices,
                                                  const RoughingPlannerParameters& parameters);

// Slices planning triangles across +Z at layerHeight (raised to at least
// minimumHeight) with the tolerance GeometryTolerance (at least 0.0001).
Path4d::SlicedLayers
SlicePlanningTriangles(const std::vector<ToolCollision::MeshSlicerTriangle>& triangles,
                       float layerHeight, float minimumHeight, float geometryTolerance);

// The axial strategy's collision slicing step: a quarter of the segment
// spacing, of the tool radius and the layer height at most, 0.02 at least.
float CollisionSliceSpacing(const RoughingPlannerParameters& parameters);

} // namespace CoarsePath4d
