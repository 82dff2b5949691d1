#pragma once
// The rotary layout's centre correction: the part's centre line (points
// ascending in x) sampled every 0.1 along x from x = 0, so that a path can
// be re-centred on the axis slice by slice.

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace CenterLineTable {

constexpr float kSlice = 0.1f;

// ceil(extentX / 0.1) entries; entry k sits at x = k * 0.1 with y and z
// interpolated between the centre points around it, (x, 0, 0) before the
// second point and beyond the last.
std::vector<glm::vec3> build(const std::vector<glm::vec3>& centerLine, float extentX);

// The slice floor(x * 10) of x, kept inside a table of `count` entries
// (count > 0): below 0 (or NaN) the first, past the table the last.
std::size_t sliceOf(double x, std::size_t count);

} // namespace CenterLineTable
