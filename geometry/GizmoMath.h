#pragma once
// The matrix composition and relative-transform maths of the transform
// gizmo that the scene nodes use.

#include "ObjectTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace ImGuizmo {

// Writes the column-major matrix that scales, then rotates about x, y and z
// by the angles in degrees, then translates.
inline void RecomposeMatrixFromComponents(const float* translation, const float* rotationDegrees,
                                          const float* scale, float* matrix)
{
    const glm::vec3 axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    glm::mat4 rotation(1.0f);
    for (int i = 2; i >= 0; --i)
        rotation = rotation * glm::rotate(glm::mat4(1.0f), glm::radians(rotationDegrees[i]), axes[i]);
    // Rz * Ry * Rx applies x first.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::make_vec3(translation)) * rotation *
                  glm::scale(glm::mat4(1.0f), glm::make_vec3(scale));
    std::memcpy(matrix, glm::value_ptr(m), 16 * sizeof(float));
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
