#pragma once
// One atom of a layer: a short chord of the tool-compensated contour, tied to
// the nearest points of the layer's own contours, with the model's outward
// normal there and the tool directions that reach it. Planning frame, mm.

#include "toolpath/fouraxis/contours/DirectionArc.h"

#include <glm/vec3.hpp>

#include <vector>

namespace FourAxisContours {

struct ContourAtom
{
    glm::vec3 startPoint{0.0f};     // contour point nearest the chord's first sample
    glm::vec3 endPoint{0.0f};       // ... nearest its second sample
    glm::vec3 contactPoint{0.0f};   // ... nearest its midpoint
    glm::vec3 toolPoint{0.0f};      // the chord's midpoint on the compensated contour
    glm::vec3 normal{0.0f};         // unit, from contactPoint towards toolPoint
    std::vector<DirectionArc> arcs; // empty: reachable from no direction
    bool assigned = false;          // taken by an MDS segment
    bool filteredShort = false;     // its segment was dropped as short
};

} // namespace FourAxisContours
