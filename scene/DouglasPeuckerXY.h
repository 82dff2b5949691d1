#pragma once
// Douglas-Peucker simplification of a point run measured in the XY plane
// only; the kept points keep their own z. The walk is geometry's
// douglasPeucker(); the outline brings its own chord measure.

#include <glm/vec3.hpp>

#include <vector>

// A subsequence of `points` that keeps the first and the last point; for
// fewer than three points just those two (a single point twice). A run that
// ends on its start measures distances from that common point. An empty run
// gives an empty result. Works without recursion, so runs of any length are
// safe.
std::vector<glm::vec3> douglasPeuckerXY(const std::vector<glm::vec3>& points, double tolerance);
