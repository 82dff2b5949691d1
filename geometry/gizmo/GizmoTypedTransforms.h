#pragma once
// Typed manipulations of a column-major matrix: the values the user enters
// in the move, rotate and scale dialogs.

#include "geometry/gizmo/GizmoTypes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>

namespace ImGuizmo {

// Typed manipulations of a column-major matrix. The view and projection
// place the on-screen gizmo only; the results here do not depend on them.

// Translates the matrix by (dx, dy, dz); the delta, when given, becomes
// that translation.
inline void ManualMove(float dx, float dy, float dz, const float* /*view*/,
                       const float* /*projection*/, OPERATION /*operation*/, MODE /*mode*/,
                       float* matrix, float* deltaMatrix)
{
    const glm::mat4 delta = glm::translate(glm::mat4(1.0f), glm::vec3(dx, dy, dz));
    const glm::mat4 moved = delta * glm::make_mat4(matrix);
    std::memcpy(matrix, glm::value_ptr(moved), 16 * sizeof(float));
    if (deltaMatrix)
        std::memcpy(deltaMatrix, glm::value_ptr(delta), 16 * sizeof(float));
}

// Turns the matrix's orientation by `radians` about its own origin: about
// X for ROTATE_X, Y for ROTATE_Y, Z for any other operation. The delta,
// when given, is the identity.
inline void ManualRotate(float radians, const float* /*view*/, const float* /*projection*/,
                         OPERATION operation, MODE /*mode*/, float* matrix, float* deltaMatrix)
{
    glm::vec3 axis(0.0f, 0.0f, 1.0f);
    if (operation == ROTATE_X)
        axis = glm::vec3(1.0f, 0.0f, 0.0f);
    else if (operation == ROTATE_Y)
        axis = glm::vec3(0.0f, 1.0f, 0.0f);
    glm::mat4 m = glm::make_mat4(matrix);
    const glm::vec4 origin = m[3];
    m[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    m = glm::rotate(glm::mat4(1.0f), radians, axis) * m;
    m[3] = origin;
    std::memcpy(matrix, glm::value_ptr(m), 16 * sizeof(float));
    if (deltaMatrix)
        std::memcpy(deltaMatrix, glm::value_ptr(glm::mat4(1.0f)), 16 * sizeof(float));
}

// For SCALE: multiplies the matrix's axes by max(1 + s, 0.001) each; the
// origin stays. Other operations change nothing.
inline void ManualScale(float sx, float sy, float sz, const float* /*view*/,
                        const float* /*projection*/, OPERATION operation, MODE /*mode*/,
                        float* matrix, float* deltaMatrix)
{
    if (deltaMatrix)
        std::memcpy(deltaMatrix, glm::value_ptr(glm::mat4(1.0f)), 16 * sizeof(float));
    if (operation != SCALE)
        return;
    glm::mat4 m = glm::make_mat4(matrix);
    m[0] *= std::max(1.0f + sx, 0.001f);
    m[1] *= std::max(1.0f + sy, 0.001f);
    m[2] *= std::max(1.0f + sz, 0.001f);
    std::memcpy(matrix, glm::value_ptr(m), 16 * sizeof(float));
}

} // namespace ImGuizmo
