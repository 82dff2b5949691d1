/*
 * Sorts outlines into regions by counting, for each one, how many others enclose its first point.
 * An even count makes an outline the start of a region, an odd count makes it a hole of its
 * smallest container. Outer outlines are all placed before any hole, so the input may list a hole
 * ahead of its container.
 */
#include "toolpath/engine/OutlineRegions.h"

#include "toolpath/engine/ContourRings.h"

#include <cstddef>
#include <limits>

namespace OffsetEngine {

namespace {

bool takesPart(const glm::polygon& outline)
{
    return outline.closed && outline.points.size() >= 3;
}

} // namespace

std::vector<std::vector<glm::polygon>> separateRegions(const std::vector<glm::polygon>& outlines)
{
    const size_t n = outlines.size();
    std::vector<double> areas(n, 0.0);
    for (size_t i = 0; i < n; ++i)
        if (takesPart(outlines[i]))
            areas[i] = MeshContours::ringArea(outlines[i].points);

    // Nesting depth of each outline and the smallest outline around it.
    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    // For a square 0, a hole 1 in it and an island 2 in the hole, the depths become 0, 1, 2 and
    // the regions {0, 1} and {2}.
    std::vector<int> depth(n, 0);
    std::vector<size_t> parent(n, kNone);
    for (size_t i = 0; i < n; ++i) {
        if (!takesPart(outlines[i]))
            continue;
        const glm::dvec2 probe = outlines[i].points.front();
        for (size_t j = 0; j < n; ++j) {
            // A smaller outline cannot enclose a larger one, even if it touches the probe point.
            if (j == i || !takesPart(outlines[j]) || areas[j] < areas[i] ||
                !MeshContours::containsOrTouches(outlines[j].points, probe))
                continue;
            ++depth[i];
            if (parent[i] == kNone || areas[j] < areas[parent[i]])
                parent[i] = j;
        }
    }

    std::vector<std::vector<glm::polygon>> regions;
    std::vector<size_t> regionOf(n, kNone);
    for (size_t i = 0; i < n; ++i) {
        if (depth[i] % 2 == 1 && parent[i] != kNone)
            continue; // a hole, placed below
        regionOf[i] = regions.size();
        regions.push_back({outlines[i]});
    }
    for (size_t i = 0; i < n; ++i) {
        if (regionOf[i] != kNone)
            continue;
        // Two identical outlines each count the other as container, so both have depth 1 and
        // neither has a region; each then gets its own.
        if (regionOf[parent[i]] != kNone) {
            regions[regionOf[parent[i]]].push_back(outlines[i]);
        } else {
            // Only outlines of equal nesting tie here; none is lost.
            regions.push_back({outlines[i]});
        }
    }
    return regions;
}

} // namespace OffsetEngine
