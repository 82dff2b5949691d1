#pragma once
// A relief generator over a scene made in code: the work coordinate system,
// a stock box "grid" and model or line meshes hung under the work frame (the
// generator machines what lies under the coordinate systems), with the
// generator's protected state readable and the progress signals recorded.

#include "tests/toolpath/engine/ProgressLog.h"
#include "tests/toolpath/heightmap/HeightmapScene.h"

#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <string>
#include <vector>

namespace relieftest {

class ReadableRelief : public ReliefGenerator
{
public:
    using ReliefGenerator::engine;
    using ReliefGenerator::fbvh;
    using ReliefGenerator::meshesUuids;
    using ReliefGenerator::modelMaxZ;
    using ReliefGenerator::modelMinZ;
    using ReliefGenerator::operationIndex;
    using ReliefGenerator::progress;
    using ReliefGenerator::ReliefGenerator;
    using ReliefGenerator::reliefPasses;
};

struct ReliefRunScene : heightmaptest::HeightmapScene
{
    // The work origin on the stock's top, as the relief operations have it:
    // everything to machine lies below z 0.
    ReliefRunScene() { addStock(glm::vec3(-8, -8, -4), glm::vec3(8, 8, 0)); }

    // A mesh under the work frame; the scene owns it.
    Mesh* underFrame(Mesh* mesh)
    {
        scene.addToCoordinate(mesh);
        return mesh;
    }
    // A 4 x 4 mm block at (x, y) from z -3 to -1.
    Mesh* block(float x, float y)
    {
        return underFrame(heightmaptest::boxMesh({x - 2, y - 2, -3}, {x + 2, y + 2, -1}));
    }
    // A closed square line of side 5 around (x, y).
    Mesh* square(float x, float y)
    {
        return underFrame(heightmaptest::curveMesh({{x - 2.5f, y - 2.5f, 0},
                                                    {x + 2.5f, y - 2.5f, 0},
                                                    {x + 2.5f, y + 2.5f, 0},
                                                    {x - 2.5f, y + 2.5f, 0},
                                                    {x - 2.5f, y - 2.5f, 0}}));
    }

    // A flat 2 mm cutter, 1 mm step-down, layers from the top.
    static ContourParam flatRecord(int boundType)
    {
        ContourParam p;
        p.toolType = 1;
        p.toolRadius = 1.0f;
        p.tipRadius = 0.0f;
        p.stepDown = 1.0f;
        p.stepOver = 1.0;
        p.safeZ = 10.0f;
        p.startZ = 10.0f;
        p.feedRate = 600.0f;
        p.plungeFeedRate = 300.0f;
        p.boundType = boundType;
        p.contourType = 3;
        return p;
    }

    std::vector<std::string> uuidsOf(const ReliefGenerator::PreviewMap& map) const
    {
        std::vector<std::string> out;
        for (const auto& entry : map)
            out.insert(out.end(), entry.second.begin(), entry.second.end());
        return out;
    }

    ReadableRelief relief{&scene};
    enginetest::ProgressLog progress;
};

} // namespace relieftest
