#pragma once
// Finishing-stage layer contraction: each layer (planes of constant Z, the
// rotary axis already on +Z) united with its neighbours, which are first
// pulled inwards by the height at which the cutter's cross-section reaches
// their axial distance, so a cutter standing in the layer's plane clears them.
// Without a tool it is a plain window union.

#include "toolpath/fouraxis/contours/LayerContourMap.h"

#include "geometry/ToolGeometry.h"
#include "geometry/clipper2/Clipper2Core.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace FourAxisContours {

struct ContractionResult;

// What tests may replace: the budget of kept contractions and the offset
// itself (so a failure can be injected).
struct ContractionSettings
{
    std::uint64_t budgetBytes = 268435456; // 256 MiB
    std::function<std::shared_ptr<ContractionResult>(const Clipper2Lib::PathsD&, double)> compute;
};

// Height above the tip at which the tool reaches |radius|; +infinity past the
// shank radius. Validates the tool first.
double ToolHeightAtRadius(const ToolGeometry& tool, double radius);

// The layer's contours as 2D paths: repeated points and a closing point
// dropped, fewer than 3 points dropped, every path counter-clockwise.
Clipper2Lib::PathsD LayerToPaths(const std::vector<std::vector<glm::vec3>>& contours);

// n < 0 counts as 0. Without a tool: each layer united with the layers up to
// n away, on the calling thread; a layer with nothing to unite is left out.
// With a tool: the neighbour j layers away contracted by the tool's height at
// j * layerHeight, plus, when both boundary maps are given, their slices of
// the layer contracted by the height of the full shank radius; contractions
// two layers share are offset once and kept within the budget between their
// uses; layers run in parallel and the lowest failing layer's error is
// rethrown. The tool mode reports its statistics on the error stream.
// United contours run counter-clockwise, closed, at the layer's height; a
// layer whose union keeps nothing keeps its own contours.
LayerContourMap ContractByToolProfile(const LayerContourMap& layers, std::int32_t n,
                                      const std::optional<ToolGeometry>& tool,
                                      const LayerContourMap* lower, const LayerContourMap* upper,
                                      float layerHeight, bool reuse,
                                      const ContractionSettings& settings = {});

} // namespace FourAxisContours
