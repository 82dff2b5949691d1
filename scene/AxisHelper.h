#pragma once
// The axis marker of the workspace (at most one per scene, named
// "axishelper"): where a work coordinate system is being placed. Three
// screen-facing icons at the ends of the axes show one side of the work,
// upper or lower, as `select` chooses from the point's height. The scene
// reads the marker's world position and its three axis vectors when it takes
// the frame over, and picks its icons one by one (child picking), reporting
// the icon's name.
//
// Built without a context: the icons' pictures are loaded and uploaded at
// their first draw. The axis lines are children too, but never drawn or
// picked; what the user sees are the icons.

#include "scene/Mesh.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

class Sprite;

class AxisHelper : public Mesh
{
public:
    // Icons of size x size / 4 at +-size on each axis, all hidden.
    explicit AxisHelper(float size = 30.0f);

    // Moves the marker to `point` and shows the icons (and lines) of the
    // upper side (z above -0.01: +X, +Y, +Z) or of the lower side (+Y and
    // the negative X and Z, the frame turned half about Y). The marker's
    // own visibility is its owner's.
    void select(const glm::vec3& point);

    // The frame's axes as columns.
    glm::mat3 orientation() const { return glm::mat3(firstAxis, secondAxis, thirdAxis); }

    Mesh* lineX = nullptr;
    Mesh* lineNegX = nullptr;
    Mesh* lineY = nullptr;
    Mesh* lineNegY = nullptr;
    Mesh* lineZ = nullptr;
    Mesh* lineNegZ = nullptr;
    Sprite* iconX = nullptr;
    Sprite* iconNegX = nullptr;
    Sprite* iconY = nullptr;
    Sprite* iconNegY = nullptr;
    Sprite* iconZ = nullptr;
    Sprite* iconNegZ = nullptr;
    // The orientation's columns: zero until the first `select`, then the
    // unit axes of the side shown.
    glm::vec3 firstAxis{0.0f};
    glm::vec3 secondAxis{0.0f};
    glm::vec3 thirdAxis{0.0f};
    glm::vec3 selectedPosition{0.0f};
    float size = 30.0f;
};
