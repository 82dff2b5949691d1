// 3D pocket roughing clears a lower floor out to its own walls: over
// generated plates with blind pockets at several depths (some plates turned
// about Z), the program replayed here with a flat cutter leaves no more
// than the side allowance beside any pocket wall, over the pocket's whole
// depth, whatever the outline's rings step to near that wall.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pockettest::PocketScene;

struct BlindPocket
{
    glm::vec2 lo, hi;
    float depth;
};

// A plate from (0, 0) to (width, length), its top at z 0, with blind
// pockets, turned by `turn` degrees about its middle.
struct PocketPlate
{
    float width, length, thickness;
    std::vector<BlindPocket> pockets;
    float turn = 0.0f;

    std::string describe(const std::string& name) const
    {
        std::ostringstream text;
        text << name << ": plate " << width << " x " << length << " x " << thickness << " turned "
             << turn;
        for (const BlindPocket& p : pockets)
            text << ", pocket " << p.lo.x << "," << p.lo.y << " to " << p.hi.x << "," << p.hi.y
                 << " deep " << p.depth;
        return text.str();
    }

    glm::mat4 placement() const
    {
        const glm::vec3 middle(width / 2, length / 2, 0);
        return glm::translate(glm::mat4(1.0f), middle) *
               glm::rotate(glm::mat4(1.0f), glm::radians(turn), glm::vec3(0, 0, 1)) *
               glm::translate(glm::mat4(1.0f), -middle);
    }

    // Columns over the grid the pockets' edges cut the plate into, each
    // from the bottom to the top of the plate or of the pocket over it.
    Mesh* mesh() const
    {
        std::vector<float> xs{0, width};
        std::vector<float> ys{0, length};
        for (const BlindPocket& p : pockets) {
            xs.insert(xs.end(), {p.lo.x, p.hi.x});
            ys.insert(ys.end(), {p.lo.y, p.hi.y});
        }
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        const glm::mat4 place = placement();
        std::vector<glm::vec3> corners;
        std::vector<uint32_t> indices;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i)
            for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
                const glm::vec2 middle((xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2);
                float top = 0.0f;
                for (const BlindPocket& p : pockets)
                    if (middle.x > p.lo.x && middle.x < p.hi.x && middle.y > p.lo.y &&
                        middle.y < p.hi.y)
                        top = -p.depth;
                Mesh* one =
                    heightmaptest::boxMesh({xs[i], ys[j], -thickness}, {xs[i + 1], ys[j + 1], top});
                const auto base = static_cast<uint32_t>(corners.size());
                for (const glm::vec3& c : one->geometry->position.data)
                    corners.push_back(glm::vec3(place * glm::vec4(c, 1.0f)));
                for (uint32_t k : one->geometry->indices.data)
                    indices.push_back(base + k);
                delete one;
            }
        return heightmaptest::meshOf(corners, indices, MeshType::Model);
    }
};

// One to three pockets side by side, each in its own strip of the plate,
// each wide enough for a cutter of `room` mm.
PocketPlate generatedPocketPlate(uint32_t seed, float room)
{
    std::mt19937 random(seed);
    const auto between = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    PocketPlate plate{};
    const int count = 1 + int(random() % 3);
    plate.thickness = between(8, 12);
    plate.length = between(34, 46);
    float x = between(4, 7);
    for (int k = 0; k < count; ++k) {
        BlindPocket p{};
        p.lo = {x, between(4, 9)};
        p.hi = {x + between(room + 2, room + 12), between(p.lo.y + room + 2, plate.length - 4)};
        p.depth = between(2.0f, plate.thickness - 1.5f);
        plate.pockets.push_back(p);
        x = p.hi.x + between(4, 7);
    }
    plate.width = x;
    plate.turn = seed % 2 == 0 ? between(5, 80) : 0.0f;
    return plate;
}

// The program's cutting moves as the preview draws them.
using CutMoves = std::vector<std::pair<glm::vec3, glm::vec3>>;

// The lowest tip height a flat cutter of radius r reaches over q along the
// moves: on each move, the stretch within r of q, at its lower end.
float replayedHeight(const CutMoves& cuts, const glm::vec2& q, float r, float stockTop)
{
    float lowest = stockTop;
    for (const auto& [a, b] : cuts) {
        const glm::vec2 d(b.x - a.x, b.y - a.y);
        const glm::vec2 f(a.x - q.x, a.y - q.y);
        const float dd = glm::dot(d, d);
        float t0 = 0.0f;
        float t1 = 1.0f;
        if (dd < 1e-12f) {
            if (glm::dot(f, f) > r * r)
                continue;
        } else {
            const float half = glm::dot(f, d) / dd;
            const float disc = half * half - (glm::dot(f, f) - r * r) / dd;
            if (disc < 0.0f)
                continue;
            t0 = std::max(0.0f, -half - std::sqrt(disc));
            t1 = std::min(1.0f, -half + std::sqrt(disc));
            if (t0 > t1)
                continue;
        }
        lowest = std::min(lowest, std::min(a.z + t0 * (b.z - a.z), a.z + t1 * (b.z - a.z)));
    }
    return lowest;
}

class PocketWallLeftover : public ::testing::Test, protected PocketScene
{
protected:
    // Rough the plate with a flat cutter and check every pocket wall: a
    // line inside the pocket, the allowance and the tolerance off the wall
    // (and the cutter's radius off the corners, which it rounds), is cut
    // down to the pocket's floor.
    void expectWallsCleared(const PocketPlate& plate, float radius, float allowance)
    {
        Mesh* model = underFrame(plate.mesh());
        pocket.setStockBox(model->getWorldBounds());
        pocket.setSelectedMeshes({model});
        ContourParam p = flatRecord();
        p.toolRadius = radius;
        p.stepDown = 2.0f;
        p.stepOver = 40.0;
        p.radialAllowance = allowance;
        int result = 99;
        const auto map = pocket.generateToScene(p, result, false);
        ASSERT_EQ(result, Pocket3DGenerator::Done);
        const CutMoves cuts = feedSegments(map);
        ASSERT_FALSE(cuts.empty());

        // The engine samples its passes this far apart.
        const float cell = pocket.engine().cellSize;
        const float off = allowance + 0.1f + cell;
        const glm::mat4 place = plate.placement();
        for (const BlindPocket& k : plate.pockets) {
            const glm::vec2 lo = k.lo + glm::vec2(off);
            const glm::vec2 hi = k.hi - glm::vec2(off);
            const glm::vec2 inLo = k.lo + glm::vec2(radius + allowance);
            const glm::vec2 inHi = k.hi - glm::vec2(radius + allowance);
            struct Wall
            {
                const char* name;
                glm::vec2 from, to;
            };
            const Wall walls[] = {
                {"-Y wall", {inLo.x, lo.y}, {inHi.x, lo.y}},
                {"+Y wall", {inLo.x, hi.y}, {inHi.x, hi.y}},
                {"-X wall", {lo.x, inLo.y}, {lo.x, inHi.y}},
                {"+X wall", {hi.x, inLo.y}, {hi.x, inHi.y}},
            };
            for (const Wall& w : walls) {
                const int steps = std::max(1, int(glm::length(w.to - w.from) / 0.25f));
                float worst = -1e9f;
                glm::vec2 where(0.0f);
                for (int s = 0; s <= steps; ++s) {
                    const glm::vec2 local = w.from + (w.to - w.from) * (float(s) / float(steps));
                    const glm::vec2 q(place * glm::vec4(local, 0.0f, 1.0f));
                    const float h = replayedHeight(cuts, q, radius, 0.0f);
                    if (h > worst) {
                        worst = h;
                        where = local;
                    }
                }
                EXPECT_LE(worst, -k.depth + 0.02f)
                    << w.name << " of the pocket " << k.depth << " deep keeps material at ("
                    << where.x << ", " << where.y << ") in the plate's frame";
            }
        }
        scene.remove(model);
        delete model;
    }
};

TEST_F(PocketWallLeftover, NoPocketWallKeepsMoreThanTheAllowanceOverGeneratedPlates)
{
    for (const float allowance : {0.0f, 0.3f})
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            const float radius = seed % 2 == 0 ? 3.0f : 2.0f;
            const PocketPlate plate = generatedPocketPlate(seed, 2.0f * (radius + allowance));
            SCOPED_TRACE(plate.describe("seed " + std::to_string(seed) + " allowance " +
                                        std::to_string(allowance)));
            expectWallsCleared(plate, radius, allowance);
        }
}

TEST_F(PocketWallLeftover, AWallParallelToTheRingsOffTheirStepIsCleared)
{
    // The 6 mm cutter steps 2.4 mm; the pocket's walls lie at no multiple
    // of it from the plate's outline, parallel to the rings.
    PocketPlate plate{};
    plate.width = 40.0f;
    plate.length = 44.0f;
    plate.thickness = 10.0f;
    plate.pockets = {{{11.3f, 12.9f}, {11.3f + 14.76f, 12.9f + 16.26f}, 5.08f}};
    SCOPED_TRACE(plate.describe("the pocket off the rings' step"));
    expectWallsCleared(plate, 3.0f, 0.0f);
}

} // namespace
