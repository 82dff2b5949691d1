#pragma once
// The placement of 3D threads on picked walls, before any pass is made:
// the side of every wall unit, the screening of the units, their visiting
// order and, per visited unit, its centre, diameter and depths. Building
// the passes from the plan is the generator's (Thread3DGenerator.cpp).
//
// All coordinates are in the active work coordinates of the scene.

#include "toolpath/special/SavedFaceSelections.h"
#include "toolpath/special/ThreadParams.h"
#include "toolpath/special/ThreadWallSide.h"

#include "cad/step/selection/StepFaceProcessingUnit.h"

#include <glm/vec3.hpp>

#include <vector>

class Scene;

namespace SpecialPaths {

// One wall that reaches the passes: where its axis meets its mid height,
// its measured radius (rounded to 0.01; read by the outer thread only),
// its side and its depths (positive downwards).
struct ThreadWallHole
{
    glm::vec3 centre{0.0f};
    double radius = 0.0;
    ThreadWallSide side = Inner;
    float startDepth = 0.0f;
    float endDepth = 0.0f;
};

// A picked wall that is the part's own outside (ThreadPartOutline.h):
// where it lies and how wide it is, to name it.
struct ThreadPartOutlinePick
{
    glm::vec3 centre{0.0f};
    double across = 0.0;
    bool wholePart = false; // the whole model was taken as the wall
};

struct ThreadWallPlan
{
    int code = 0;           // 0 or the last of -9, -12, -13; -14 when abandoned
    bool abandoned = false; // a wall failed the radial limits: nothing is made
    // The accepted units in visiting order, dropped ones included: each
    // gives its outline to the preview.
    std::vector<StepFaceSelection::StepFaceProcessingUnit> visited;
    std::vector<ThreadWallHole> holes; // in visiting order
    // The inner walls dropped as narrower than the tool (-9): where each
    // one's axis is and its radius, to name them.
    std::vector<ThreadWallHole> narrowHoles;
    // The walls dropped as the part's outside: no hole to thread.
    std::vector<ThreadPartOutlinePick> outlines;
    // The depths of the last wall that reached the depth step.
    bool depthsSet = false;
    float startDepth = 0.0f;
    float endDepth = 0.0f;
};

// The side of every unit, in unit order: a STEP unit with faces by its
// current face records when they all describe one upright round wall,
// otherwise (and every other unit) by the ray; a unit without a mesh is
// Undetermined. Points each STEP unit's mesh at its faces meanwhile.
std::vector<ThreadWallSide>
threadWallSides(Scene& scene, const std::vector<StepFaceSelection::StepFaceProcessingUnit>& units,
                const WallRayCast& cast, SavedFaceSelections& selections);

// Screens, orders and measures the units with their sides. A STEP wall
// that is the part's outside (not a hole's wall by its face records, and
// enclosing the rest of the part) is dropped into `outlines`. A wall's points
// spanning 1e-6 or less on an axis give -13, an inner wall narrower than
// the tool -9, a wall whose start depth is not above its end depth (after a
// negative depth offset) -12; those walls are dropped and the others go on.
// A wall outside the thread's radial limits abandons the whole plan (-14).
// Throws std::invalid_argument "The thread pitch is too small for the thread
// depth." when a wall's helix would need more than 10 000 000 points a
// layer. Nothing but the face selections (through `selections`) changes.
ThreadWallPlan planThreadWalls(Scene& scene,
                               const std::vector<StepFaceSelection::StepFaceProcessingUnit>& units,
                               const std::vector<ThreadWallSide>& sides, const Thread3DPara& para,
                               SavedFaceSelections& selections);

} // namespace SpecialPaths
