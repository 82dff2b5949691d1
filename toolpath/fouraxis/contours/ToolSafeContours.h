#pragma once
// Middle-stage tool-safe contours: every layer united with the layers within
// the tool radius on either side, so a tool following the result cuts into
// none of them. Only outer boundaries are kept.

#include "toolpath/fouraxis/contours/LayerContourMap.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace FourAxisContours {

// Turns the layers so sliceNormal points along +Z, unites each with
// ceil(max(toolRadius, 0) / max(layerSpacing, 0.001)) layers on either side
// and turns the result back. A zero slice normal gives an empty map.
LayerContourMap BuildToolSafeContours(const LayerContourMap& layers, const glm::vec3& sliceNormal,
                                      float toolRadius, float layerSpacing);

// BuildToolSafeContours with radius and spacing 0.2: a window of one layer.
LayerContourMap BuildFineSafeContours(const LayerContourMap& layers, const glm::vec3& sliceNormal);

// Each layer united (non-zero fill, x and y only) with the present layers up
// to window indices away (negative counts as 0). United contours run
// counter-clockwise, closed by a repeated first point, at the z of the
// layer's first point (0 without one); holes go. A layer whose union keeps
// nothing keeps its own contours unchanged; a layer with nothing to unite is
// left out. Layers run in parallel; the lowest failing layer's exception is
// rethrown and no map is returned.
LayerContourMap UnionLayerContours(const LayerContourMap& layers, std::int32_t window);

} // namespace FourAxisContours
