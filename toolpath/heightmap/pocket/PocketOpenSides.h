#pragma once
// A rough pocket's floor where it meets the part's outside: along a side
// of the floor with no wall of the part (nothing of the part beyond it at
// any height), the stock there is as much in the way as the stock over the
// floor, and a region kept to the floor's outline leaves it standing as a
// wall round what is really a step or shoulder (its corners too, where the
// part's vertical corners are rounded). Such a floor is carried out past
// those sides to the stock's edge, less what of the part stands above the
// floor; a floor with no open side is left as it is.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace PocketOpenSides {

struct Region
{
    // Whether the floor has an open side and was carried out.
    bool carried = false;
    std::vector<glm::dvec2> outline;
    // What of the part stands above the floor inside the outline.
    std::vector<std::vector<glm::dvec2>> islands;
};

// The part as the open sides are judged by: its triangles in the
// pocket's frame (three corners each) and its whole footprint seen from
// above, worked out once for every floor of a run.
class Part
{
public:
    explicit Part(std::vector<glm::vec3> triangles);
    const std::vector<glm::vec3>& triangles() const { return triangles_; }
    // Outer rings counter-clockwise, holes clockwise.
    const std::vector<std::vector<glm::dvec2>>& footprint() const { return footprint_; }

private:
    std::vector<glm::vec3> triangles_;
    std::vector<std::vector<glm::dvec2>> footprint_;
};

// `floor` is the floor's outer ring and `floorTop` its height; the region
// reaches `low`..`high` (the stock's footprint and the room the cutter
// needs to stand over its edge).
Region carriedOut(const std::vector<glm::dvec2>& floor, const Part& part, double floorTop,
                  const glm::dvec2& low, const glm::dvec2& high);

} // namespace PocketOpenSides
