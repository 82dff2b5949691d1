#pragma once
// A tool pose at an atom: the record the atom clearance tests receive and
// the planning result's tool poses are kept in.

#include <glm/vec3.hpp>

#include <cstdint>

namespace FourAxisContours {

struct MdsPose
{
    std::int32_t layer = 0;
    std::int32_t motion = 0;
    glm::vec3 contactPoint{0.0f};
    glm::vec3 toolPoint{0.0f};
    glm::vec3 toolDirection{0.0f};
    float angle = 0.0f;          // radians
    float unwrappedAngle = 0.0f; // radians
    bool flag = false;
};

} // namespace FourAxisContours
