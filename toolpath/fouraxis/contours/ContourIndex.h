#pragma once
// A closed layer contour in the layer plane with its arc-length
// parameterisation and a uniform grid over its edges, for nearest-point
// queries near the contour; and the test by which a bypass pose list must
// keep its tool segment from crossing marked contour edges.

#include "toolpath/fouraxis/contours/LayerFrame.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace FourAxisContours {

// Edge i runs from points[i] to points[(i + 1) mod count].
struct ContourIndex
{
    std::vector<glm::vec2> points; // no consecutive or closing duplicates
    std::vector<float> arcLength;  // from point 0; arcLength[0] = 0
    float perimeter = 0.0f;        // closing edge included; 0 below 2 points
    float cellSize = 1e-4f;
    // Cell key: the x cell in the upper 32 bits, the y cell's bit pattern below.
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> grid;
};

struct ContourProjection
{
    float squaredDistance = 3.4028235e38f; // this value: no edge found
    float arcPosition = 0.0f;              // in [0, perimeter)
    std::uint64_t edgeIndex = 0;
    float edgeParameter = 0.0f; // 0 … 1 along the edge
    glm::vec2 tangent{0.0f};    // unit; zero for an edge shorter than 1e-8
};

std::uint64_t ContourCellKey(std::int32_t cx, std::int32_t cy);

ContourIndex BuildContourIndex(const std::vector<glm::vec3>& points3D, const LayerFrame& frame,
                               float cellSize);

// Only edges listed in the nine cells around the query are considered, so
// an edge farther than about one cell is not found.
ContourProjection NearestContourPoint(const glm::vec3& p, const ContourIndex& index,
                                      const LayerFrame& frame, glm::vec2* projected = nullptr);

// False (and hit set) when the tool segment of length reach, swept along the
// poses in steps of at most max(0.01, stepParameter / 2) and 2 degrees,
// crosses a marked edge beyond its first ignoreLength. Missing mask bits are
// unmarked.
bool BypassClearOfContour(const std::vector<PipelinePose>& poses, float stepParameter,
                          const std::vector<glm::vec2>& contourPoints, const LayerFrame& frame,
                          const std::vector<bool>& edgeMask, float reach, float ignoreLength,
                          bool& hit);

} // namespace FourAxisContours
