#pragma once
// Cuts a triangle soup into equally spaced planes across a slice direction
// and returns each crossed layer's contours as point chains: closed contours
// repeat their first point and are oriented by nesting (outer boundaries
// counter-clockwise seen from the direction's tip, holes clockwise, islands
// counter-clockwise again); open chains are returned as walked. The roughing
// planner calls it with the mesh already in the planning frame and +Z.

#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <vector>

namespace Path4d {

struct SliceSettings
{
    glm::vec3 Direction{0.0f, 0.0f, 1.0f}; // any non-zero length
    float LayerHeight = 1.0f;              // mm, positive
    float MinimumTolerance = 0.0001f;      // mm, lower bound of the snapping grid
};

using SliceContour = std::vector<glm::vec3>;

// Layer index (position in LayerHeights, lowest first) to that layer's
// contours, in the input mesh's frame; only layers with a contour appear.
using SlicedLayers = std::map<std::int32_t, std::vector<SliceContour>>;

// The first and the second crossing found on one triangle.
struct SliceSegment
{
    glm::vec3 First{0.0f};
    glm::vec3 Second{0.0f};
};

// Every point is snapped to a grid of max(box diagonal * 1e-6,
// MinimumTolerance). Degenerate and non-finite triangles are ignored; an
// empty or flat mesh gives an empty map. Throws std::invalid_argument for a
// zero or non-finite direction, a layer height or minimum tolerance that is
// not a positive number, and "Slice layer count exceeds 1000000".
SlicedLayers SliceTrianglesByLayer(const SliceSettings& settings,
                                   const std::vector<ToolCollision::MeshSlicerTriangle>& triangles);

// Heights minimum + k * LayerHeight (by repeated float addition) strictly
// below maximum, for k = 1, 2, ...; throws past 1000000 heights.
std::vector<float> LayerHeights(const SliceSettings& settings, float minimumHeight,
                                float maximumHeight);

// The plane at height cuts the triangle (slicing-frame coordinates) in a
// segment longer than the tolerance: fills segment and returns true.
bool IntersectTriangleAtHeight(const ToolCollision::MeshSlicerTriangle& triangle, float height,
                               float tolerance, SliceSegment& segment);

enum class TriangleCrossing {
    None,
    Segment,  // longer than the tolerance
    TooShort, // two crossings no farther apart than the tolerance
};

// As IntersectTriangleAtHeight, but also fills segment with a crossing too
// short to keep: near a vertex that lies close to the plane, its two ends are
// the points where the neighbouring triangles' segments meet.
TriangleCrossing CrossTriangleAtHeight(const ToolCollision::MeshSlicerTriangle& triangle,
                                       float height, float tolerance, SliceSegment& segment);

// Joins segments whose ends snap to the same grid point (spacing tolerance)
// into chains; a closed chain repeats its first point.
std::vector<SliceContour> ChainSegmentsIntoContours(const std::vector<SliceSegment>& segments,
                                                    float tolerance);

// As above, and the two ends of each join (a crossing too short to keep)
// count as one grid point, even where they snap to neighbouring ones.
std::vector<SliceContour> ChainSegmentsIntoContours(const std::vector<SliceSegment>& segments,
                                                    const std::vector<SliceSegment>& joins,
                                                    float tolerance);

// Orients the closed contours of one layer (slicing-frame coordinates, in
// place) by their nesting; open ones are left as they are.
void OrientClosedContours(std::vector<SliceContour>& contours, float tolerance);

} // namespace Path4d
