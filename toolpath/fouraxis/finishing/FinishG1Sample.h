#pragma once
// One sample of a finishing layer's export: the tool tip and direction in
// planning coordinates, and whether it lies outside a cutting run.

#include <glm/vec3.hpp>

namespace FourAxisFinishing {

struct FinishG1Sample
{
    glm::vec3 position{0.0f};
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    bool rapid = false;
};

} // namespace FourAxisFinishing
