#pragma once
// The frame both holding-tab wireframes are built in: `direction` along the
// tab's width, `side` along its length, `up` fixed to +Z.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

struct SupportFrame
{
    glm::vec3 direction;
    glm::vec3 up{0.0f, 0.0f, 1.0f};
    glm::vec3 side;

    // A zero direction falls back to +X, and a direction along Z (no side
    // from the cross product) to the side +Y.
    explicit SupportFrame(const glm::vec3& given)
    {
        const float length = glm::length(given);
        direction = length > 0.0f ? given / length : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 across = glm::cross(up, direction);
        const float acrossLength = glm::length(across);
        side = acrossLength > 0.0f ? across / acrossLength : glm::vec3(0.0f, 1.0f, 0.0f);
    }
};
