#pragma once
// The spiral plunge of an offset pocket: instead of plunging straight into
// the material, the tool descends on a helix of small radius inside the
// pocket's innermost ring, at no more than 2 degrees.

#include "geometry/Polygon.h"
#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathVertex.h"

#include <vector>

namespace OffsetEngine {

struct SpiralCircle
{
    glm::dvec2 centre{0.0};
    float radius = 0.5f;
};

// The ring of smallest area (the first on ties); the list must not be empty.
const glm::polygon& innermostRing(const std::vector<glm::polygon>& rings);

// The circle of the tabbed builder: the ring's smallest enclosing circle,
// its radius at most 0.8 of the tool radius and 0.95 of the clearance from
// the centre to the pocket's polygons, at least 0.5.
SpiralCircle enclosedCircle(const glm::polygon& ring, const std::vector<glm::polygon>& pocket,
                            double toolRadius);

// The circle of the untabbed builder: from the ring's first point towards
// its second-to-last, of radius half their distance, at most 0.8 of the
// tool radius, at least 0.5.
SpiralCircle chordCircle(const glm::polygon& ring, double toolRadius);

// The most vertices one plunge may make.
constexpr size_t kMaxSpiralVertices = 10000000;

// The helix from `top` down to `bottom` around the circle, ending exactly
// at the full angle at the bottom. The first vertex is a rapid when
// `rapidStart`, every other one a cut. Throws std::invalid_argument for a
// height that is not finite or a plunge of more than kMaxSpiralVertices.
std::vector<PathVertex> spiralPlunge(const SpiralCircle& circle, double top, double bottom,
                                     bool rapidStart);

} // namespace OffsetEngine
