#pragma once
// A generator over the shared engine scene with outline meshes the scene
// owns, for the tests of the 2D pipelines.

#include "tests/support/EngineScene.h"
#include "tests/toolpath/engine/EngineMeshes.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/vec2.hpp>

#include <vector>

namespace enginetest {

// The engine-wide values a pipeline writes, restored when a test ends so
// that later tests in the same program see them as they were.
class SavedEngineValues
{
public:
    SavedEngineValues() = default;
    ~SavedEngineValues()
    {
        PathContant::safe_height = safeHeight;
        PathContant::working_height = workingHeight;
        PathContant::tab_thickness = tabThickness;
        PathContant::cengshu = layers;
    }
    SavedEngineValues(const SavedEngineValues&) = delete;
    SavedEngineValues& operator=(const SavedEngineValues&) = delete;

private:
    double safeHeight = PathContant::safe_height;
    double workingHeight = PathContant::working_height;
    double tabThickness = PathContant::tab_thickness;
    int32_t layers = PathContant::cengshu;
};

struct PipelineScene
{
    // A closed outline in the scene, first vertex at the first point.
    Mesh* outline(const std::vector<glm::dvec2>& points, bool closed = true)
    {
        Mesh* mesh = lineMesh(points, closed);
        world.scene.add(mesh);
        return mesh;
    }
    Mesh* square(double x, double y, double side)
    {
        return outline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
    }

    SavedEngineValues saved;
    brenwick::test::EngineScene world;
    PathGenerator generator{&world.scene};
};

} // namespace enginetest
