#pragma once
// Rotary engine scenes made in code: a work coordinate system, a stock box
// named "grid" round the X axis and a stepped shaft on that axis, with the
// engine's triangles loaded from the shaft.

#include "tests/support/SteppedShaft.h"
#include "tests/toolpath/heightmap/HeightmapScene.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <glm/vec3.hpp>

namespace rotarytest {

inline float cellDepth(const fbvh::HeightMap<glm::vec3>& map, int column, int row)
{
    return map.data[std::size_t(row) * std::size_t(map.width) + std::size_t(column)].z;
}

struct ShaftScene : heightmaptest::HeightmapScene
{
    // The work origin at `origin` (world), the stock from lo to hi (world).
    ShaftScene(const brenwick::test::ShaftShape& shaftShape, const glm::vec3& lo,
               const glm::vec3& hi, const glm::vec3& origin = glm::vec3(0.0f))
        : shape(shaftShape)
    {
        if (origin != glm::vec3(0.0f)) {
            coordinateId =
                scene.addCoordinate(origin, glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Rotary");
            scene.activateCoordinate(coordinateId);
        }
        addStock(lo, hi);
        shaft = own(brenwick::test::steppedShaftMesh(shape));
        engine.scene = &scene;
        engine.setTrianglesFromMeshes(&scene, {shaft});
    }

    brenwick::test::ShaftShape shape;
    Mesh* shaft = nullptr;
    fbvh::FBVH engine;
};

// Radius 10 over x 0 .. 30, then 6 over x 30 .. 50.
inline brenwick::test::ShaftShape twoStepShaft()
{
    brenwick::test::ShaftShape s;
    s.sections = {{30.0f, 10.0f}, {20.0f, 6.0f}};
    return s;
}

} // namespace rotarytest
