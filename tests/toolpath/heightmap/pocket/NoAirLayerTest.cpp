// 3D pocket roughing spends no cutting move at the stock's top or above it:
// over plates of generated sizes with a blind pocket and a lowered step, a
// plate whose top is the stock's top is roughed only where material lies
// under the top, and a plate whose top lies below the stock's top still has
// its top layer cut.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

namespace {

using pockettest::PocketScene;

// One mesh holding the triangles of several axis-aligned boxes.
Mesh* boxesMesh(const std::vector<std::pair<glm::vec3, glm::vec3>>& boxes)
{
    std::vector<glm::vec3> corners;
    std::vector<uint32_t> indices;
    for (const auto& [lo, hi] : boxes) {
        Mesh* one = heightmaptest::boxMesh(lo, hi);
        const auto base = static_cast<uint32_t>(corners.size());
        for (const glm::vec3& p : one->geometry->position.data)
            corners.push_back(p);
        for (uint32_t i : one->geometry->indices.data)
            indices.push_back(base + i);
        delete one;
    }
    return heightmaptest::meshOf(corners, indices, MeshType::Model);
}

// A plate from (0, 0) to (width, depth) with its top at z `top`, a blind
// pocket through its top and a step lowered along its right end.
struct Plate
{
    float width, depth, thickness, top;
    glm::vec2 pocketLo, pocketHi;
    float pocketDepth;
    float stepWidth, stepDepth;

    std::string describe(uint32_t seed) const
    {
        std::ostringstream text;
        text << "seed " << seed << ": plate " << width << " x " << depth << " x " << thickness
             << " top " << top << ", pocket " << pocketLo.x << "," << pocketLo.y << " to "
             << pocketHi.x << "," << pocketHi.y << " deep " << pocketDepth << ", step " << stepWidth
             << " deep " << stepDepth;
        return text.str();
    }

    Mesh* mesh() const
    {
        const float bottom = top - thickness;
        const float body = width - stepWidth; // the full-height part
        std::vector<std::pair<glm::vec3, glm::vec3>> boxes = {
            // Around the pocket, full height.
            {{0, 0, bottom}, {pocketLo.x, depth, top}},
            {{pocketHi.x, 0, bottom}, {body, depth, top}},
            {{pocketLo.x, 0, bottom}, {pocketHi.x, pocketLo.y, top}},
            {{pocketLo.x, pocketHi.y, bottom}, {pocketHi.x, depth, top}},
            // Under the pocket.
            {{pocketLo.x, pocketLo.y, bottom}, {pocketHi.x, pocketHi.y, top - pocketDepth}},
            // The lowered step.
            {{body, 0, bottom}, {width, depth, top - stepDepth}},
        };
        return boxesMesh(boxes);
    }
};

Plate generatedPlate(uint32_t seed, float top)
{
    std::mt19937 random(seed);
    const auto between = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    Plate plate{};
    plate.width = between(30, 42);
    plate.depth = between(24, 32);
    plate.thickness = between(6, 14);
    plate.top = top;
    plate.stepWidth = between(7, 9);
    plate.stepDepth = between(1.5f, plate.thickness - 2);
    const float body = plate.width - plate.stepWidth;
    plate.pocketLo = {between(4, 6), between(4, 6)};
    plate.pocketHi = {between(plate.pocketLo.x + 10, body - 4),
                      between(plate.pocketLo.y + 10, plate.depth - 4)};
    plate.pocketDepth = between(2.5f, plate.thickness - 1.5f);
    return plate;
}

struct Moves
{
    int atOrAboveTop = 0; // level feed moves at or above the stock's top
    int below = 0;        // feed moves under it
    float lowest = 1e9f;
};

class NoAirLayer : public ::testing::Test, protected PocketScene
{
protected:
    Moves feedMoves(const Pocket3DGenerator::PreviewMap& map, float stockTop)
    {
        Moves moves;
        for (const auto& [from, to] : feedSegments(map)) {
            moves.lowest = std::min(moves.lowest, to.z);
            if (std::min(to.z, from.z) >= stockTop - 1e-3f)
                ++moves.atOrAboveTop;
            else
                ++moves.below;
        }
        return moves;
    }

    // A flat 6 mm cutter with 2 mm layers from the stock's top down.
    static ContourParam roughing()
    {
        ContourParam p = flatRecord();
        p.toolRadius = 3.0f;
        p.stepDown = 2.0f;
        p.stepOver = 50.0;
        return p;
    }
};

TEST_F(NoAirLayer, NoCuttingMoveAtTheStockTopOverGeneratedPlates)
{
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        // The plate's top the stock's top, and 2 mm under it.
        for (const float top : {0.0f, -2.0f}) {
            const Plate plate = generatedPlate(seed, top);
            SCOPED_TRACE(plate.describe(seed));
            Mesh* model = underFrame(plate.mesh());
            const glm::AABB stock(glm::vec3(0, 0, top - plate.thickness),
                                  glm::vec3(plate.width, plate.depth, 0));
            pocket.setStockBox(stock);
            pocket.setSelectedMeshes({model});
            ContourParam p = roughing();
            int result = 99;
            const auto map = pocket.generateToScene(p, result, false);
            ASSERT_EQ(result, Pocket3DGenerator::Done);
            const Moves moves = feedMoves(map, stock.max.z);
            EXPECT_EQ(moves.atOrAboveTop, 0);
            // The pocket is still roughed to its floor, within a layer's
            // rounding.
            EXPECT_GT(moves.below, 0);
            EXPECT_LE(moves.lowest, top - plate.pocketDepth + 0.01f);
            scene.remove(model);
            delete model;
        }
    }
}

} // namespace
