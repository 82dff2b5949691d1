#pragma once
// What the 3D pocket passes, the partitioned layers and the run linking
// share: pass thinning, the run record and the nearest-end ordering.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace fbvh {

// Drops the samples of straight runs whose height stays within `tolerance`
// of the last kept one; corners, height steps above it and the last sample
// stay. Directions are compared exactly, so only runs whose steps give
// bit-identical unit vectors (as along an axis) collapse.
std::vector<glm::vec4> thinPass(const std::vector<glm::vec4>& pass, float tolerance);

// Throws std::invalid_argument unless the layer step is a positive number.
void requirePositiveStepDown(float stepDown);

// Appends the layer, dropping each point that continues a straight cut
// (unit directions to and from it exactly equal, it and both neighbours
// with w below 0.1); the first and last point stay.
void appendMerged(std::vector<glm::vec4>& out, const std::vector<glm::vec4>& list);

// One sample of a depth layer: where the cutter goes and which layer.
struct LayerSample
{
    glm::vec3 position{0.0f};
    int layer = 0;
};

// A run of neighbouring samples of one layer. A run of one point keeps no
// points of its own: start and end are that point.
struct LinkRun
{
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    bool reversed = false;
    std::vector<glm::vec4> points;
};

// The runs in visiting order: the first as it stands, then always the
// unvisited run with the nearest end (lower index on ties, not reversed
// when start and end are equally near), reversed when its end was nearer.
std::vector<LinkRun> sortSegmentsByNearest(const std::vector<LinkRun>& runs);

// Whether two samples of one layer lie side by side (the sampling step of
// 0.1 mm, diagonals on neighbouring lines included).
bool areLayerNeighbours(const glm::vec4& a, const glm::vec4& b);

} // namespace fbvh
