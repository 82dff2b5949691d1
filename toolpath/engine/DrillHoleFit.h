#pragma once
// What a 3D drill can and cannot make of the holes picked for it, asked
// before the pecks are made: a drill only makes a hole of its own
// diameter, it clears chips only as deep as its flute, and its holder
// meets the stock when the hole is deeper than the drill stands out of
// it. A wider step above the bore (a counterbore) is no drilling at all.
//
// Depths are positive downwards from the work zero, in the active work
// coordinates of the scene.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstdint>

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
    bool drillPoint = false;          // the bore ends in a cone a drill left
    double pointHalfAngle = 0.0;      // of that cone, degrees
    double countersinkDiameter = 0.0; // a cone at the top; 0 when none
    double rimChamferDiameter = 0.0;  // a chamfer round the top; 0 when none
    std::string kind = "plain";       // in words, for the messages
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
// one per processing unit that names a hole's face, whichever face of it is
// picked (see HoleFeatures.h); the models' face selections are left as
// they were.
std::vector<DrillHole> measureDrillHoles(Scene& scene, const std::vector<Mesh*>& models);

// The hole of the mesh that the faces name, `toWork` carrying the active
// frame's world into work coordinates; false when they name none.
bool measureHole(Mesh& mesh, const std::vector<int32_t>& faces, const glm::mat4& toWork,
                 DrillHole& hole);

// The hole in words, as the refusals name it: "the plain hole of diameter
// 8.50 at (20.00, 37.50)".
std::string holeName(const DrillHole& hole);

// How deep the drill's tip goes in the hole, `deepest` at most: a through
// hole's bottom and the drill's point further, so that its full diameter
// leaves it; in a drill-pointed hole as deep as the drill's own point
// stays inside the hole's cone; else the floor.
double tipDepth(const DrillTool& tool, const DrillHole& hole, double deepest);

// The drill against every hole. `deepest` is the depth the pecks may reach
// (the stock's bottom, or infinity).
Findings drillFindings(const DrillTool& tool, const std::vector<DrillHole>& holes, double deepest);

} // namespace DrillHoleFit
