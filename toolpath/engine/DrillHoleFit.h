#pragma once
// What a 3D drill can and cannot make of the holes picked for it, asked
// before the pecks are made: a drill only makes a hole of its own
// diameter, it clears chips only as deep as its flute, and its holder
// meets the stock when the hole is deeper than the drill stands out of
// it. A wider step above the bore (a counterbore) is no drilling at all.
//
// Depths are positive downwards from the work zero, in the active work
// coordinates of the scene.

#include <glm/vec2.hpp>

#include <string>
#include <vector>

class Mesh;
class Scene;

namespace DrillHoleFit {

// A wider round wall above the bore.
struct Counterbore
{
    double diameter = 0.0;
    double height = 0.0;
};

struct DrillHole
{
    glm::vec2 centre{0.0f};
    double diameter = 0.0;    // the bore: the narrowest round wall; 0 when none
    double topDepth = 0.0;    // where the bore begins
    double bottomDepth = 0.0; // the hole's lowest point
    bool through = false;     // no floor: the drill must leave it at the bottom
    std::vector<Counterbore> counterbores;
};

struct DrillTool
{
    double diameter = 0.0;
    double fluteLength = 0.0;
    double stickoutLength = 0.0; // out of the holder
    double halfAngle = 0.0;      // of the point, degrees; 0 for a flat point
};

struct Findings
{
    std::vector<std::string> refusals; // the drill must not run
    std::vector<std::string> notes;    // it runs, but leaves this undone
};

// The length of a drill's point: how far above its tip the full diameter
// begins. 0 for a flat point or an angle outside (0, 90).
double pointLength(double diameter, double halfAngleDegrees);

// The holes the drill would make of the picked faces of the STEP models,
// one per processing unit that names faces; the models' face selections
// are left as they were.
std::vector<DrillHole> measureDrillHoles(Scene& scene, const std::vector<Mesh*>& models);

// The drill against every hole. `deepest` is the depth the pecks may reach
// (the stock's bottom, or infinity).
Findings drillFindings(const DrillTool& tool, const std::vector<DrillHole>& holes, double deepest);

} // namespace DrillHoleFit
