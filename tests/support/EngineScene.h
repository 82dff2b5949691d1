#pragma once
// The scene the 2.5D engine tests share: an empty Scene with one active
// work coordinate system at the origin (axes x, y, z), made in code.

#include "scene/Scene.h"

#include <glm/vec3.hpp>

#include <string>

namespace brenwick::test {

struct EngineScene
{
    EngineScene()
    {
        coordinateId = scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                           glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        scene.activateCoordinate(coordinateId);
    }

    Scene scene;
    std::string coordinateId;
};

} // namespace brenwick::test
