// A 3D pocket end to end through the facade: a 60 x 60 x 20 block with a
// 30 x 30 x 8 pocket whose floor carries a round boss (radius 6, 4 high),
// built in code as a STEP-like model (face ids per vertex, face records and
// neighbours) answered by a fake face table, under a work coordinate system
// moved to (10, -5, 20). The floor face is machined with a 4 mm flat end,
// offset and parallel; the previews must keep the cutter out of the block,
// the walls and the boss and pass over every reachable floor point.

#include "geometry/MathConstants.h"
#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include "model/Pocket3DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "scene/GCodeGeometry.h"
#include "scene/GridMesh.h"
#include "scene/Scene.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#ifndef POCKET_BLOCK_SUITE
#define POCKET_BLOCK_SUITE Pocket3DBlockRoad
#endif

namespace {

#ifdef BRENWICK_EMPTY_ICD_DIR
const bool hideOpencl = [] {
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    return true;
}();
#endif

constexpr int kSides = 48; // boss facets: a multiple of 8 meets the pocket corners
constexpr float kBoss = 6.0f;
constexpr float kCutter = 2.0f;
constexpr float kTolerance = 0.02f;
const glm::vec2 kCentre(30.0f, 30.0f);

glm::vec3 at(const glm::vec2& p, float z)
{
    return glm::vec3(p.x, p.y, z);
}

// The pocket's square edge seen from the centre at the angle.
glm::vec2 squarePoint(float angle)
{
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    const float t = 15.0f / std::max(std::fabs(d.x), std::fabs(d.y));
    return kCentre + d * t;
}

glm::vec2 bossPoint(int k)
{
    const float a = 2.0f * Math::kPiF * float(k) / float(kSides);
    return kCentre + kBoss * glm::vec2(std::cos(a), std::sin(a));
}

// Face 1 the floor (z -8), 2 the boss top (z -4), 3 the boss wall, 4 to 7
// the pocket walls, 8 the block top (z 0), 9 to 12 the outer walls, 13 the
// bottom (z -20). Block from 0 to 60 in x and y.
Mesh* pocketBlock()
{
    pockettest::FaceModel m;
    std::vector<glm::vec3> floor, top, wall;
    for (int k = 0; k < kSides; ++k) {
        const float a0 = 2.0f * Math::kPiF * float(k) / float(kSides);
        const float a1 = 2.0f * Math::kPiF * float(k + 1) / float(kSides);
        const glm::vec2 b0 = bossPoint(k), b1 = bossPoint(k + 1);
        const glm::vec2 s0 = squarePoint(a0), s1 = squarePoint(a1);
        floor.insert(floor.end(),
                     {at(b0, -8), at(s0, -8), at(s1, -8), at(b0, -8), at(s1, -8), at(b1, -8)});
        top.insert(top.end(), {at(kCentre, -4), at(b0, -4), at(b1, -4)});
        wall.insert(wall.end(),
                    {at(b0, -8), at(b1, -8), at(b1, -4), at(b0, -8), at(b1, -4), at(b0, -4)});
    }
    m.face(floor);
    m.face(top);
    m.face(wall, 1);
    const glm::vec3 p0(15, 15, -8), p1(45, 15, -8), p2(45, 45, -8), p3(15, 45, -8);
    const glm::vec3 up(0, 0, 8);
    m.quad(p1, p0, p0 + up, p1 + up);
    m.quad(p2, p1, p1 + up, p2 + up);
    m.quad(p3, p2, p2 + up, p3 + up);
    m.quad(p0, p3, p3 + up, p0 + up);
    std::vector<glm::vec3> ring;
    const auto quad = [&ring](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        ring.insert(ring.end(), {a, b, c, a, c, d});
    };
    quad({0, 0, 0}, {60, 0, 0}, {60, 15, 0}, {0, 15, 0});
    quad({0, 45, 0}, {60, 45, 0}, {60, 60, 0}, {0, 60, 0});
    quad({0, 15, 0}, {15, 15, 0}, {15, 45, 0}, {0, 45, 0});
    quad({45, 15, 0}, {60, 15, 0}, {60, 45, 0}, {45, 45, 0});
    m.face(ring);
    const glm::vec3 q0(0, 0, -20), q1(60, 0, -20), q2(60, 60, -20), q3(0, 60, -20);
    const glm::vec3 high(0, 0, 20);
    m.quad(q0, q1, q1 + high, q0 + high);
    m.quad(q1, q2, q2 + high, q1 + high);
    m.quad(q2, q3, q3 + high, q2 + high);
    m.quad(q3, q0, q0 + high, q3 + high);
    m.quad(q0, q3, q2, q1);
    return m.build();
}

// The highest material under a flat cutter centred at (x, y), in the frame.
float materialUnder(float x, float y)
{
    const float r = kCutter - kTolerance;
    if (x - r < 15.0f || x + r > 45.0f || y - r < 15.0f || y + r > 45.0f)
        return 0.0f;
    if (glm::length(glm::vec2(x, y) - kCentre) < kBoss + r)
        return -4.0f;
    return -8.0f;
}

double distanceToSegment(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 ab = b - a;
    const double length2 = glm::dot(ab, ab);
    const double t = length2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return glm::length(p - (a + t * ab));
}

// The preview's line list back as the path it shows: segments chained end
// to end, the zero-length link ends the preview adds dropped, w 1 after a
// point where the tool leaves the cut (red) and 0 elsewhere.
std::vector<glm::vec4> pathOf(const GCodeGeometry& g)
{
    const std::vector<glm::vec3>& p = g.position.data;
    const std::vector<glm::vec3>& c = g.color.data;
    const glm::vec3 red(1, 0, 0);
    std::vector<glm::vec4> path;
    for (std::size_t k = 0; k + 1 < p.size(); k += 2) {
        const bool link = c[k] == red;
        if (link && p[k] == p[k + 1])
            continue;
        if (path.empty())
            path.emplace_back(p[k], 0.0f);
        path.back().w = link ? 1.0f : 0.0f;
        path.emplace_back(p[k + 1], 0.0f);
    }
    return path;
}

class POCKET_BLOCK_SUITE : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Scene* scene = app.getScene();
        const std::string work = scene->addCoordinate(glm::vec3(10, -5, 20), glm::vec3(0, 1, 0),
                                                      glm::vec3(0, 0, 1), "Work");
        scene->activateCoordinate(work);
        part = pocketBlock();
        ASSERT_NE(scene->addToCoordinate(part), nullptr);
        // The stock is the block's own box, as the set-up panel fits it.
        auto* grid = dynamic_cast<GridMesh*>(scene->getMeshByName("grid"));
        ASSERT_NE(grid, nullptr);
        const glm::mat4 toGrid = glm::inverse(grid->worldMatrix);
        grid->changeTo(glm::vec3(toGrid * glm::vec4(10, -5, 0, 1)),
                       glm::vec3(toGrid * glm::vec4(70, 55, 20, 1)));
        ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate = 3000.0;
    }

    // Generates the floor face with the strategy (0 offset, 1 parallel),
    // leaving `allowance` on the walls and the floor.
    Pocket3DPath generate(int strategy, float allowance = 0.0f)
    {
        Pocket3DPath path;
        auto* tool = new Tool();
        tool->setToolName("Test cutter");
        tool->setToolType(1);
        tool->setDiameter(2.0 * kCutter);
        tool->setStepDown(2.0);
        tool->setStepOver(kStepOverPercent);
        tool->setFeedrate(800);
        tool->setPlungeFeedrate(300);
        path.appendTool(tool);
        path.setSelectedMeshesUuid({part->uuid});
        path.setStepMeshFaceSelectionMap({{part->uuid, {1}}});
        path.setPocketStrategy(static_cast<PocketStrategy>(strategy));
        if (allowance > 0.0f) {
            path.setRadialAllowanceList({allowance});
            path.setAxialAllowanceList({allowance});
        }
        path.getDepth()->setStartDepth(0.0);
        EXPECT_EQ(Interaction::getInstance()->generate3DPocketPath(&path), 0);
        return path;
    }

    // `reach`: how far from a floor pass any reachable floor point may lie,
    // in step-overs.
    void checkRoad(int strategy, double reachInStepOvers)
    {
        const Pocket3DPath path = generate(strategy);
        Scene* scene = app.getScene();
        std::vector<const GCodeGeometry*> shown;
        for (const auto& entry : path.getMapGcodeMeshesUuid())
            for (const std::string& id : entry.second) {
                Mesh* mesh = scene->getMeshById(id);
                ASSERT_NE(mesh, nullptr);
                EXPECT_EQ(mesh->parent, scene->getCoordinateById(scene->currentCoordinateId));
                shown.push_back(dynamic_cast<const GCodeGeometry*>(mesh->geometry.get()));
                ASSERT_NE(shown.back(), nullptr);
            }
        ASSERT_FALSE(shown.empty());

        // One stage record per preview, in the order of the previews.
        const std::vector<ContourParam> stages = app.pocket3DGenerator->getContourParams();
        ASSERT_EQ(stages.size(), shown.size());
        double seconds = 0.0;
        float worst = std::numeric_limits<float>::infinity();
        std::vector<std::pair<glm::dvec2, glm::dvec2>> floorCuts;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const std::vector<glm::vec4> v = pathOf(*shown[k]);
            seconds += Pocket3DGenerator::getEstimatedProcessingTimeFromPathvertex(v, stages[k]);
            for (std::size_t i = 0; i < v.size(); ++i) {
                worst = std::min(worst, v[i].z - materialUnder(v[i].x, v[i].y));
                if (i + 1 == v.size() || v[i].w > 0.5f)
                    continue;
                // A cutting move, sampled every 0.05 mm.
                const glm::vec3 a(v[i]), b(v[i + 1]);
                const int n = std::max(1, int(glm::length(b - a) / 0.05f));
                for (int s = 1; s < n; ++s) {
                    const glm::vec3 p = a + (b - a) * (float(s) / float(n));
                    worst = std::min(worst, p.z - materialUnder(p.x, p.y));
                }
                if (std::fabs(a.z + 8.0f) < 0.01f && std::fabs(b.z + 8.0f) < 0.01f)
                    floorCuts.emplace_back(glm::dvec2(a.x, a.y), glm::dvec2(b.x, b.y));
            }
        }
        EXPECT_GE(worst, -kTolerance) << "the cutter enters the part";
        EXPECT_GT(seconds, 0.0);
        EXPECT_NEAR(path.getEstimatedProcessingTime(), seconds, 1e-6 * seconds);

        // Every floor point farther than the cutter radius from walls and
        // boss lies near a floor pass.
        const double reach =
            kCutter * 2.0 * kStepOverPercent / 100.0 * reachInStepOvers + kTolerance;
        double farthest = 0.0;
        for (double x = 15.25; x < 45.0; x += 0.5)
            for (double y = 15.25; y < 45.0; y += 0.5) {
                const glm::dvec2 p(x, y);
                if (x < 17.0 || x > 43.0 || y < 17.0 || y > 43.0 ||
                    glm::length(p - glm::dvec2(kCentre)) <= kBoss + kCutter)
                    continue;
                double nearest = std::numeric_limits<double>::infinity();
                for (const auto& cut : floorCuts)
                    nearest = std::min(nearest, distanceToSegment(p, cut.first, cut.second));
                farthest = std::max(farthest, nearest);
            }
        EXPECT_LE(farthest, reach);
    }

    static constexpr double kStepOverPercent = 40.0;
    Application app{800, 600};
    pockettest::FakeFaceTable faces;
    Mesh* part = nullptr;
};

// Leaving nothing and a tenth on the walls and the floor, each strategy's
// cutter keeps off the part by that allowance: its tip never lower than the
// part under a cutter widened by it, raised by it; and it finishes, the
// floor passes running at the floor plus the allowance.
TEST_F(POCKET_BLOCK_SUITE, FinishOutsidePartByItsAllowance)
{
    for (const int strategy : {0, 1})
        for (const float allowance : {0.0f, 0.1f}) {
            SCOPED_TRACE("strategy " + std::to_string(strategy) + ", allowance " +
                         std::to_string(allowance));
            const Pocket3DPath path = generate(strategy, allowance);
            const float r = kCutter + allowance - kTolerance;
            const auto keptOff = [&](float x, float y) {
                if (x - r < 15.0f || x + r > 45.0f || y - r < 15.0f || y + r > 45.0f)
                    return 0.0f + allowance;
                if (glm::length(glm::vec2(x, y) - kCentre) < kBoss + r)
                    return -4.0f + allowance;
                return -8.0f + allowance;
            };
            float worst = std::numeric_limits<float>::infinity();
            float lowest = std::numeric_limits<float>::infinity();
            for (const auto& entry : path.getMapGcodeMeshesUuid())
                for (const std::string& id : entry.second) {
                    const Mesh* mesh = app.getScene()->getMeshById(id);
                    ASSERT_NE(mesh, nullptr);
                    const auto* g = dynamic_cast<const GCodeGeometry*>(mesh->geometry.get());
                    ASSERT_NE(g, nullptr);
                    const std::vector<glm::vec4> v = pathOf(*g);
                    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
                        if (v[i].w > 0.5f)
                            continue;
                        const glm::vec3 a(v[i]), b(v[i + 1]);
                        const int n = std::max(1, int(glm::length(b - a) / 0.05f));
                        for (int k = 0; k <= n; ++k) {
                            const glm::vec3 p = a + (b - a) * (float(k) / float(n));
                            worst = std::min(worst, p.z - keptOff(p.x, p.y));
                            lowest = std::min(lowest, p.z);
                        }
                    }
                }
            EXPECT_GE(worst, -kTolerance) << "the cutter comes inside its allowance";
            EXPECT_NEAR(lowest, -8.0f + allowance, kTolerance) << "the floor is not finished";
        }
}

// Rings one step-over apart: where the rings from the walls meet those from
// the boss, the middle may lie up to one step-over from the last ring.
TEST_F(POCKET_BLOCK_SUITE, OffsetRingsClearTheFloorAroundTheBoss)
{
    checkRoad(0, 1.0);
}

// Lines one step-over apart: every point within half of it.
TEST_F(POCKET_BLOCK_SUITE, ParallelLinesClearTheFloorAroundTheBoss)
{
    checkRoad(1, 0.5);
}

// The STEP face selection itself answers: units from the face groups of
// the model's records.
TEST_F(POCKET_BLOCK_SUITE, TheFaceSelectionsOwnUnitsGiveTheSameRoad)
{
    const ScopedHeightMapServices real{HeightMapServices()};
    checkRoad(0, 1.0);
}

} // namespace
