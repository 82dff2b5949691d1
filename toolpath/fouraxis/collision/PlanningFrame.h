#pragma once
// The frame the four-axis engine plans in: the rotary axis is its +Z. A model
// point p maps to rotation * p + translation; the rotation is orthonormal, so
// its inverse is its transpose.

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

struct PlanningFrame
{
    glm::mat3 rotation{1.0f}; // column i: the image of the model's axis i
    glm::vec3 translation{0.0f};
};
