#pragma once
// Whether a 2D drill fits the drawn holes it is sent into. The 2D drill
// plunges once at the centre of each chosen outline's box; a drill wider
// than the room round that centre cuts into the part beside the hole, so
// it is refused, each hole named by where it is and how wide it is.
//
// Coordinates are those of the outlines (the active work coordinates).

#include "geometry/Polygon.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

class Mesh;
class Scene;

namespace DrillOutlineFit {

struct OutlineHole
{
    glm::dvec2 centre{0.0}; // where the drill plunges
    // The widest drill that stays inside, a drawn arc's chords taken as
    // the arc; 0 off the outline.
    double diameter = 0.0;
};

// The hole one chosen outline (its rings together) makes for the drill.
OutlineHole holeOf(const std::vector<glm::polygon>& rings);

// One hole per mesh, in the scene's active work coordinates.
std::vector<OutlineHole> meshHoles(Scene& scene, const std::vector<Mesh*>& meshes);

// The holes the drill of `drillDiameter` is too wide for, in their order.
std::vector<OutlineHole> holesTooSmall(double drillDiameter, const std::vector<OutlineHole>& holes);

// Throws std::invalid_argument naming every hole the drill is too wide
// for; returns quietly when it fits them all.
void requireDrillFits(double drillDiameter, const std::vector<OutlineHole>& holes);

// What the drill leaves of the holes wider than itself (each comes out the
// drill's size), naming them; empty when it is as wide as each.
std::string widerHolesNote(double drillDiameter, const std::vector<OutlineHole>& holes);

} // namespace DrillOutlineFit
