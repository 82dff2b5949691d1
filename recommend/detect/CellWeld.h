#pragma once
// The tolerant weld of WeldLess (x and y within 0.001, z equal) by cells of
// the tolerance instead of an ordered map. WeldLess is a true order only
// where the points' x values fall into runs narrower than the tolerance
// with gaps of at least the tolerance between runs (and the same for y
// within each x run): then a point joins exactly the one earlier point the
// ordered map would find. Where the points are not so (a chain of close x
// values wider than the tolerance, say), the map's answer depends on the
// shape of its tree, so the cells decline and the caller keeps the map.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

struct CellWeld
{
    // For each entry of `candidates` (indices into the points, all finite,
    // each tried in turn as the ordered map would see them), the index of
    // the first candidate it joins (its own index for a first).
    std::vector<int32_t> joined;
    // The first candidates in the order of WeldLess, as the map holds them.
    std::vector<int32_t> ordered;
    // Their points, in the same order.
    std::vector<glm::vec3> positions;
};

// False (and `out` unspecified) where the points do not fall into runs as
// above, or a coordinate is too large for the cells.
bool weldByCells(const std::vector<glm::vec3>& points, const std::vector<int32_t>& candidates,
                 CellWeld& out);
