#pragma once
// One connected closed region per slice layer, covering everything the
// layer's contours enclose: islands are closed together morphologically with
// a radius from the largest gap of their spanning tree, and what stays apart
// is joined by capsule bridges. Every closed gap is reported as a bridge, so
// the stages know where material was added.

#include "geometry/clipper2/Clipper2.h"
#include "toolpath/fouraxis/contours/LayerFrame.h"
#include "toolpath/fouraxis/contours/PolygonGap.h"

#include <cstdint>
#include <vector>

namespace FourAxisContours {

struct RegionBridge
{
    std::int32_t layerIndex = 0;
    glm::vec3 from{0.0f}; // at the layer height
    glm::vec3 to{0.0f};
    double width = 0.0;
    std::int32_t kind = 0; // 0 closed by the closing (2 × radius wide), 1 a capsule
};

struct LayerRegion
{
    std::vector<std::vector<glm::vec3>> contours; // outer boundaries and holes, closed
    std::vector<RegionBridge> bridges;
    double closingRadius = 0.0; // 0: no closing applied
    std::uint64_t capsuleBridgeCount = 0;
};

// Paths of at least three points and non-negative signed area: the outer
// boundaries of a union result.
Clipper2Lib::PathsD KeepOuterPaths(const Clipper2Lib::PathsD& paths);

// One region per entry, at the same position, in parallel over entries; the
// lowest failing entry's exception is rethrown after every other entry ran.
// regions is resized to the entry count.
void BuildLayerRegions(const std::vector<const LayerContours::value_type*>& entries,
                       const LayerFrame& frame, double bridgeWidth,
                       std::vector<LayerRegion>& regions);

// The closed region of every layer of contours (BuildLayerRegions over the
// layers in ascending order), keyed by layer; layers whose region came out
// empty get no entry. The bridges of every layer, in layer order, are
// appended to bridges when it is given.
LayerContours BuildClosedRegionContours(const LayerContours& contours, const LayerFrame& frame,
                                        double bridgeWidth,
                                        std::vector<RegionBridge>* bridges = nullptr);

} // namespace FourAxisContours
