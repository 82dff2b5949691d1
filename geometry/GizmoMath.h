#pragma once
// The matrix composition and relative-transform maths of the transform
// gizmo that the scene nodes use.

#include "geometry/ObjectTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ImGuizmo {

// Which manipulation a gizmo call performs: one bit per axis and kind.
enum OPERATION : int {
    TRANSLATE_X = 1 << 0,
    TRANSLATE_Y = 1 << 1,
    TRANSLATE_Z = 1 << 2,
    ROTATE_X = 1 << 3,
    ROTATE_Y = 1 << 4,
    ROTATE_Z = 1 << 5,
    ROTATE_SCREEN = 1 << 6,
    SCALE_X = 1 << 7,
    SCALE_Y = 1 << 8,
    SCALE_Z = 1 << 9,
    BOUNDS = 1 << 10,
    TRANSLATE = TRANSLATE_X | TRANSLATE_Y | TRANSLATE_Z,
    ROTATE = ROTATE_X | ROTATE_Y | ROTATE_Z | ROTATE_SCREEN,
    SCALE = SCALE_X | SCALE_Y | SCALE_Z,
};

// Whether axes are the object's own or the world's.
enum MODE : int { LOCAL = 0, WORLD = 1 };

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

// Writes the column-major matrix that scales, then rotates about x, y and z
// by the angles in degrees, then translates.
inline void RecomposeMatrixFromComponents(const float* translation, const float* rotationDegrees,
                                          const float* scale, float* matrix)
{
    const glm::vec3 axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    glm::mat4 rotation(1.0f);
    for (int i = 2; i >= 0; --i)
        rotation =
            rotation * glm::rotate(glm::mat4(1.0f), glm::radians(rotationDegrees[i]), axes[i]);
    // Rz * Ry * Rx applies x first.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::make_vec3(translation)) * rotation *
                  glm::scale(glm::mat4(1.0f), glm::make_vec3(scale));
    std::memcpy(matrix, glm::value_ptr(m), 16 * sizeof(float));
}

// The inverse of RecomposeMatrixFromComponents for a matrix without shear:
// the translation, the angles about x, y and z in degrees (y within ±90)
// and the column lengths as scale. A zero column gives scale 0 and is read
// as no rotation about the axes it would decide.
inline void DecomposeMatrixToComponents(const float* matrix, float* translation,
                                        float* rotationDegrees, float* scale)
{
    glm::mat4 m = glm::make_mat4(matrix);
    for (int i = 0; i < 3; ++i) {
        const float length = glm::length(glm::vec3(m[i]));
        scale[i] = length;
        if (length > 0.0f)
            m[i] /= length;
    }
    rotationDegrees[0] = glm::degrees(std::atan2(m[1][2], m[2][2]));
    rotationDegrees[1] =
        glm::degrees(std::atan2(-m[0][2], std::sqrt(m[1][2] * m[1][2] + m[2][2] * m[2][2])));
    rotationDegrees[2] = glm::degrees(std::atan2(m[0][1], m[0][0]));
    for (int i = 0; i < 3; ++i)
        translation[i] = m[3][i];
}

} // namespace ImGuizmo

// `t` expressed relative to `reference`: the position difference divided by
// the reference scale and turned by the inverse reference rotation; rotation
// and scale relative to the reference's.
inline void relativeTransform(Object::Transform& out, const Object::Transform& t,
                              const Object::Transform& reference)
{
    const glm::quat inverse = glm::inverse(reference.rotation);
    out.position = inverse * ((t.position - reference.position) / reference.scale);
    out.rotation = inverse * t.rotation;
    out.scale = t.scale / reference.scale;
}
