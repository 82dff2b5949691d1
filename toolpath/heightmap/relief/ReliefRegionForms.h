#pragma once
// The forms the relief region code hands outlines in, and the triangle
// union both outline methods share.

#include "geometry/ClipperHelper.h"
#include "geometry/Polygon.h"

#include <glm/vec2.hpp>

#include <vector>

namespace relief {

// Loops and outlines smaller than this (mm^2) are slivers, dropped.
constexpr double kMinRegionArea = 0.1;

// The ring p0 ... pn-1 written edge by edge: p0, p1, p1, p2, ..., pn-1, p0;
// the polygon built from it is closed.
glm::polygon edgePairPolygon(const std::vector<glm::dvec2>& ring);

// The start point of every edge of an edge-pair form (points 0, 2, 4, ...),
// narrowed to single precision.
std::vector<glm::dvec2> edgeStarts(const glm::polygon& polygon);

// Every three corners one filled triangle, whatever its winding, united,
// then joined across gaps and cleaned.
Utility::RingList unitedTriangles(const std::vector<glm::dvec2>& corners);

} // namespace relief
