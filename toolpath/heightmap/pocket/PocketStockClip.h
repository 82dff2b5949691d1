#pragma once
// Keeps a pocket's passes over the stock: the tool's centre never leaves
// the stock's box in the plane. A run that leaves the box is cut at its
// edge; where it comes back in, a new run opens with a rapid onto the
// entry point.

#include "toolpath/engine/PathVertex.h"

#include <glm/vec2.hpp>

#include <vector>

// The passes inside the rectangle lo-hi (in the passes' frame). Heights
// along a cut edge are interpolated; runs wholly outside vanish.
std::vector<PathVertex> clipPassesToStock(const std::vector<PathVertex>& passes,
                                          const glm::dvec2& lo, const glm::dvec2& hi);
