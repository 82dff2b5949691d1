#pragma once
// A transform decomposed into position, rotation and scale, and its matrix.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Object {

struct Transform
{
    glm::vec3 position{0.0f, 0.0f, 0.0f};
    // glm stores (x, y, z, w); the identity is (0, 0, 0, 1).
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f, 1.0f, 1.0f};
};

} // namespace Object

// Translation x rotation (from the unit quaternion) x scale.
inline glm::mat4 transformToMatrix(const Object::Transform& t)
{
    glm::mat4 m = glm::mat4_cast(t.rotation);
    m[0] *= t.scale.x;
    m[1] *= t.scale.y;
    m[2] *= t.scale.z;
    m[3] = glm::vec4(t.position, 1.0f);
    return m;
}
