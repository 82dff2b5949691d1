#pragma once
// The passes of one layer for the older V-carve generator: V-bit rings
// chained nearest-first, the region a clearing cutter may work in at one
// depth, and the clearing passes inside it (offset rings, or parallel lines
// with a contour pass). Every vertex lies at PathContant::working_height;
// each builder appends what it returns to the helper's vertex list.

#include "geometry/Polygon.h"
#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathVertex.h"

#include <array>
#include <vector>

class PathHelper;

namespace OffsetEngine {

using RampValues = std::array<float, 4>;

// How each pass starts and which way the rings run.
struct VcarveRingStyle
{
    bool rampEnable = false;
    RampValues rampValues{1.0f, 1.0f, 1.0f, 1.0f};
    bool firstLayer = false;
    float layerDepth = 1.0f;
    // False reverses every ring.
    bool keepDirection = true;
};

// Orders the rings so that each next ring starts nearest to where the one
// before ends, for orders 0 and 1 with three rings or more; empty rings are
// dropped first (they have no end to measure from).
void chainRingsNearestFirst(std::vector<glm::polygon>& rings, bool keepDirection, int order);

// One ring as vertices: a ramp entry or a rapid to its first point, cuts
// through the rest, reversed when the style says so.
void emitRing(const glm::polygon& ring, const VcarveRingStyle& style, std::vector<PathVertex>& out);

// The V-bit rings of one layer: one ring (singleRing) or up to 200, `step`
// apart inwards from `firstOffset`.
std::vector<PathVertex> vcarveLayer(PathHelper& helper, const std::vector<glm::polygon>& region,
                                    bool singleRing, double step, double firstOffset,
                                    float secondRadius, const VcarveRingStyle& style, int order);

// The rings of one offset pass as one polygon, one after another, each
// closed by its last and then its first point; orders 0 and 1 turn rings
// and their order as the clearing passes run them. Rings below two points
// are left out.
glm::polygon joinPassRings(std::vector<std::vector<glm::dvec2>> rings, bool keepDirection,
                           int order);

// One polygon per offset pass of the outlines (joinPassRings).
std::vector<glm::polygon> clearRegionPolygons(const std::vector<glm::polygon>& region,
                                              bool keepDirection, int order, double step,
                                              double firstOffset, double secondRadius);

// The clearing passes of one layer: strategy 2 offset rings, 1 zigzag
// lines, 0 one-way lines, each with the contour pass. A spacing not above 0
// makes nothing (it would never step through the region).
std::vector<PathVertex> clearLayer(PathHelper& helper, const std::vector<glm::polygon>& region,
                                   int strategy, double lineAngle, double spacing,
                                   double firstOffset, float secondRadius,
                                   const VcarveRingStyle& style, int order);

} // namespace OffsetEngine
