#pragma once
// The stages of the rotary roughing passes (FBVH::genCylinderToScene3),
// each on its own: where a map cell puts its point in a layer, how that
// point is classified against the tool map, the recording of all layers,
// and the entry ramp with the thinning of the finished path.

#include "toolpath/heightmap/engine/Fbvh.h"

namespace fbvh {

// Where one map cell puts its pass point in layer L of N.
struct LayerCell
{
    glm::vec3 start{0.0f};   // on the outer cylinder
    glm::vec3 axis{0.0f};    // on the axis at the same X
    glm::vec3 layer{0.0f};   // the layer point, R (N - L) / N from the axis
    glm::vec3 inward{0.0f};  // unit direction from `start` towards `axis`
    float layerDepth = 0.0f; // |layer - start|
    float layerStep = 0.0f;  // one layer's step
    float degrees = 0.0f;
};

// The point one cell appends, if any.
struct PassPoint
{
    bool append = false;
    glm::vec3 position{0.0f};
    unsigned zFlag = 0;
    int cutting = 0; // the point removes material in this layer
};

// Throws std::out_of_range for a cell past the sampling rays.
LayerCell layerCell(const FBVH& e, int row, int column, int layer, int layers);
// The point for depth d (the tool map's, 100000 and above: no surface).
PassPoint classifyCell(const LayerCell& c, float d, int layer, int layers, double radius);

// Empties the path lists and records every layer's rings (horizontal 0)
// or lines over the tool map, with the layers' ramps.
void recordRotaryPasses(FBVH& e, HeightMap<glm::vec3>& tool, int horizontal);

// The entry ramp (when ramping) in front of the first point, then the
// path without the interior points of exactly straight runs, except where
// a link's rapid gives way to a cut or a cut to a link. Needs a path of at
// least one point.
void finishRotaryPath(FBVH& e, const HeightMap<glm::vec3>& tool, int horizontal);

} // namespace fbvh
