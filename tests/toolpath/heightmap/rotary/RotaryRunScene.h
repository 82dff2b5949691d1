#pragma once
// A rotary relief generator over a scene made in code: the work coordinate
// system on the A axis, a square stock box "grid" round it and a small
// shaft hung under the work frame (the generator machines what lies under
// the coordinate systems), with the generator's protected state readable
// and the progress signals recorded.

#include "tests/toolpath/engine/ProgressLog.h"
#include "tests/toolpath/heightmap/HeightmapScene.h"

#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "tests/support/SteppedShaft.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"

#include <string>
#include <vector>

namespace rotarytest {

class ReadableRotary : public Rotation4dGenerator
{
public:
    using Rotation4dGenerator::contourParamList;
    using Rotation4dGenerator::contourParams;
    using Rotation4dGenerator::engine;
    using Rotation4dGenerator::fbvh;
    using Rotation4dGenerator::meshesUuids;
    using Rotation4dGenerator::operationIndex;
    using Rotation4dGenerator::progress;
    using Rotation4dGenerator::Rotation4dGenerator;
};

struct RotaryRunScene : heightmaptest::HeightmapScene
{
    // A shaft of radius 3 over x 0 .. 6 in a stock 7 across.
    RotaryRunScene()
    {
        addStock(glm::vec3(0, -3.5f, -3.5f), glm::vec3(6, 3.5f, 3.5f));
        brenwick::test::ShaftShape shape;
        shape.sections = {{6.0f, 3.0f}};
        shape.facets = 180;
        shaft = brenwick::test::steppedShaftMesh(shape);
        scene.addToCoordinate(shaft);
    }

    // A flat 1 mm cutter stepping over half its width, 1 mm down, finishing
    // in lines along the axis.
    static ContourParam flatRecord(float radius = 0.5f)
    {
        ContourParam p;
        p.toolType = 1;
        p.toolRadius = radius;
        p.tipRadius = radius;
        p.stepDown = 1.0f;
        p.stepOver = 50.0;
        p.safeZ = 10.0f;
        p.startZ = 10.0f;
        p.feedRate = 600.0f;
        p.plungeFeedRate = 300.0f;
        p.finishing = true;
        p.reliefDirection = 0;
        return p;
    }

    std::vector<std::string> uuidsOf(const Rotation4dGenerator::PreviewMap& map) const
    {
        std::vector<std::string> out;
        for (const auto& entry : map)
            out.insert(out.end(), entry.second.begin(), entry.second.end());
        return out;
    }

    GCodeGeometry* previewGeometry(const std::string& uuid)
    {
        Mesh* mesh = scene.getMeshById(uuid);
        return mesh ? static_cast<GCodeGeometry*>(mesh->geometry.get()) : nullptr;
    }

    // Every mesh of the scene, nodes and their descendants.
    std::size_t meshCount()
    {
        std::size_t n = 0;
        for (auto& layer : scene.layers)
            for (Mesh* node : layer.second)
                if (node)
                    node->traverse([&n](Mesh*) { ++n; });
        return n;
    }

    Mesh* shaft = nullptr;
    ReadableRotary rotary{&scene};
    enginetest::ProgressLog progress;
};

} // namespace rotarytest
