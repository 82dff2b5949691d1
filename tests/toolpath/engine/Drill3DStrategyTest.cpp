// The 3D drill: the pecks of one hole of a STEP model with their retracts,
// the drill point from the hole's faces or its face records, and the
// searches for a hole's extreme points.
#include "geometry/MathConstants.h"
#include "tests/toolpath/engine/EngineMeshes.h"
#include "tests/toolpath/engine/PipelineScene.h"
#include "toolpath/engine/HoleSearch.h"

#include "cad/step/StepFaceSelection.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/SceneView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A square hole of side 4 round the origin through a STEP model, its four
// walls faces 1 to 4, from z `bottom` up to 0.
Mesh* squareHole(float bottom)
{
    const glm::vec2 corner[4] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    std::vector<float> faces;
    for (int wall = 0; wall < 4; ++wall) {
        const glm::vec2 a = corner[wall];
        const glm::vec2 b = corner[(wall + 1) % 4];
        const auto base = static_cast<uint32_t>(positions.size());
        positions.insert(positions.end(), {{a, bottom}, {b, bottom}, {b, 0.0f}, {a, 0.0f}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        faces.insert(faces.end(), 4, static_cast<float>(wall + 1));
    }
    return enginetest::triangleMesh(positions, indices, MeshType::StepModel, faces);
}

struct Drill3DStrategy : ::testing::Test, enginetest::PipelineScene
{
    Mesh* hole(float bottom = -10.0f)
    {
        Mesh* mesh = squareHole(bottom);
        world.scene.addToCoordinate(mesh);
        mesh->updateBoundingBox();
        return mesh;
    }

    struct Peck
    {
        double z;
        bool cut;
    };
    std::vector<Peck> pecks() const
    {
        std::vector<Peck> out;
        if (generator.pathHelper)
            for (const PathVertex& v : generator.pathHelper->vertices)
                out.push_back({std::round(v.z * 1e4) / 1e4, v.moveKind == PathVertex::kCut});
        return out;
    }
};

ContourParam drillRecord()
{
    ContourParam p;
    p.contourType = 5;
    p.isDrill = true;
    p.toolRadius = 1.5f;
    p.stepDown = 3.0f;
    p.startDepth = 0.0f;
    p.positionOffset = 0.0f;
    p.enableLastLayer = false;
    return p;
}

TEST_F(Drill3DStrategy, PecksAndRetracts)
{
    struct Case
    {
        int retract;
        bool finishing;
        float finish;
        std::vector<double> cuts;
        std::vector<double> rapids;
    };
    const Case cases[] = {
        {0, false, 0.0f, {-2.5, -5, -7.5, -10}, {}},
        {1, false, 0.0f, {-2.5, -5, -7.5, -10}, {2, 2, 2, 2}},
        {2, false, 0.0f, {-2.5, -5, -7.5, -10}, {-1.5, -4, -6.5, -9}},
        // The finishing layer is left to one last peck at the full depth.
        {0, true, 1.0f, {-2.25, -4.5, -6.75, -9, -10}, {}},
        // One peck without a retract: the line from its point to itself.
        {0, true, 12.0f, {-10, -10}, {}},
        {3, false, 0.0f, {}, {}}, // no such retract: no peck at all
    };
    Mesh* mesh = hole();
    for (const Case& c : cases) {
        ContourParam p = drillRecord();
        p.retractPosition = c.retract;
        p.retractZ = 2.0f;
        p.retractDistance = 1.0f;
        p.enableLastLayer = c.finishing;
        p.finishStepDown = c.finish;
        generator.parseDrill3D(mesh, p);
        std::vector<double> cuts;
        std::vector<double> rapids;
        for (const auto& peck : pecks())
            (peck.cut ? cuts : rapids).push_back(peck.z);
        EXPECT_EQ(cuts, c.cuts) << c.retract << " " << c.finish;
        EXPECT_EQ(rapids, c.rapids) << c.retract << " " << c.finish;
        if (c.retract != 0 && !cuts.empty()) { // a rapid follows every cut
            EXPECT_FALSE(pecks()[1].cut);
        }
        for (const PathVertex& v : generator.pathHelper->vertices) {
            EXPECT_NEAR(v.x, 0.0, 1e-6);
            EXPECT_NEAR(v.y, 0.0, 1e-6);
        }
    }
}

// A hole deeper than its stock is drilled to the stock's bottom face; the
// depth offset the user typed still takes the drill below it.
TEST_F(Drill3DStrategy, NothingBelowStockFromAHoleDeeperThanItsStock)
{
    struct Case
    {
        float limit;
        float offset;
        double deepest;
    };
    const float none = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {none, 0.0f, -10.0}, {12.0f, 0.0f, -10.0}, {10.0f, 0.0f, -10.0},
        {6.0f, 0.0f, -6.0},  {6.0f, 2.0f, -8.0},
    };
    Mesh* mesh = hole();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << " " << c.offset);
        ContourParam p = drillRecord();
        p.measuredDepthLimit = c.limit;
        p.positionOffset = c.offset;
        generator.parseDrill3D(mesh, p);
        double deepest = 0.0;
        for (const auto& peck : pecks())
            deepest = std::min(deepest, peck.z);
        EXPECT_DOUBLE_EQ(deepest, c.deepest);
    }
}

TEST_F(Drill3DStrategy, SymbolAndPreviewOfADrilledHole)
{
    Mesh* mesh = hole();
    ContourParam p = drillRecord();
    generator.parseDrill3D(mesh, p);
    ASSERT_EQ(generator.gcodeMeshesUuidMap[0].size(), 2u); // the symbol, then the pecks
    Mesh* symbol = world.scene.getMeshById(generator.gcodeMeshesUuidMap[0][0]);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->kind, MeshType::ToolpathPart);
    // Nothing of the model lies above the drill point: the symbol goes down
    // into the hole by half its height.
    const glm::vec3 at(symbol->worldMatrix[3]);
    EXPECT_NEAR(at.x, 0.0f, 1e-5);
    EXPECT_NEAR(at.y, 0.0f, 1e-5);
    EXPECT_EQ(generator.generatedParams.size(), 2u);

    // A model mesh that is not a STEP model gives nothing at all.
    generator.gcodeMeshesUuidMap.clear();
    generator.generatedParams.clear();
    generator.pathHelper.reset();
    Mesh* plain = squareHole(-10.0f);
    plain->kind = MeshType::Model;
    world.scene.addToCoordinate(plain);
    generator.parseDrill3D(plain, p);
    EXPECT_EQ(generator.pathHelper, nullptr);
    EXPECT_TRUE(generator.gcodeMeshesUuidMap.empty());
    EXPECT_TRUE(generator.generatedParams.empty());
}

TEST_F(Drill3DStrategy, FaceRecordsPlaceTheDrillOnTheHoleAxis)
{
    Mesh* mesh = hole();
    mesh->selectedFaces = {1, 2};
    // Walls of round holes, as the face data build describes them.
    StepFaceRecord broken;
    broken.faceIndex = 1;
    broken.surfaceKind = StepSurfaceKind::Cylinder;
    broken.isInternal = true;
    broken.axis = glm::vec3(0.0f, 0.0f, 1.0f);
    broken.radius = 1.0;
    broken.wallHeight = 5.0;
    broken.angularSpan = Math::kTwoPi;
    broken.inClosedHole = true;
    broken.origin = glm::vec3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);
    StepFaceRecord outside = broken;
    outside.faceIndex = 3; // not a face of this hole's selection
    outside.origin = glm::vec3(9.0f, 9.0f, 0.0f);
    StepFaceRecord axis = broken;
    axis.faceIndex = 2;
    axis.origin = glm::vec3(1.25f, -0.75f, -3.0f);
    mesh->stepFaceCache->stepFaceWorldRecords = {broken, outside, axis};
    mesh->stepFaceCache->stepFaceWorldMatrix = mesh->worldMatrix;
    mesh->stepFaceCache->stepFaceWorldRecordsValid = true;

    generator.parseDrill3D(mesh, drillRecord());
    ASSERT_FALSE(generator.pathHelper->vertices.empty());
    for (const PathVertex& v : generator.pathHelper->vertices) {
        EXPECT_NEAR(v.x, 1.25, 1e-6);
        EXPECT_NEAR(v.y, -0.75, 1e-6);
    }

    // Records made for another placement of the model are made anew from
    // the model's own records, not used as they stand.
    mesh->stepFaceCache->stepFaceWorldMatrix[3][0] = 50.0f;
    mesh->stepFaceCache->stepFaceWorldRecords[2].origin = glm::vec3(60.0f, 9.0f, 0.0f);
    generator.parseDrill3D(mesh, drillRecord());
    ASSERT_FALSE(generator.pathHelper->vertices.empty());
    for (const PathVertex& v : generator.pathHelper->vertices)
        EXPECT_NEAR(v.x, 1.25, 1e-6);
}

// The face records of a STEP model follow the model where it is placed
// and are already in the work system's frame: a plate moved after loading,
// under a work system away from the world origin, is drilled on its hole.
struct MovedStepFaces : Drill3DStrategy
{
    MovedStepFaces()
    {
        view.mainScene = &world.scene;
        SceneView::install(&view);
    }
    ~MovedStepFaces() override { SceneView::install(nullptr); }

    SceneView view;
};

TEST_F(MovedStepFaces, TheDrillFollowsAMovedPlateUnderAnOffsetWorkSystem)
{
    AxisNodeMesh* system = world.scene.getCoordinateById(world.coordinateId);
    ASSERT_NE(system, nullptr);
    system->setPosWorld(glm::vec3(-50.0f, -30.0f, 10.0f));
    Mesh* mesh = hole();
    mesh->selectedFaces = {1, 2};
    StepFaceRecord wall;
    wall.faceIndex = 1;
    wall.surfaceKind = StepSurfaceKind::Cylinder;
    wall.isInternal = true;
    wall.axis = glm::vec3(0.0f, 0.0f, 1.0f);
    wall.radius = 2.0;
    wall.wallHeight = 10.0;
    wall.angularSpan = Math::kTwoPi;
    wall.inClosedHole = true;
    wall.origin = glm::vec3(0.0f, 0.0f, -5.0f); // the bore's axis, in the model
    StepFaceRecord other = wall;
    other.faceIndex = 2;
    mesh->stepFaceCache->stepFaceRecords = {wall, other};
    mesh->stepFaceCache->stepFaceWorldRecords = mesh->stepFaceCache->stepFaceRecords;
    mesh->stepFaceCache->stepFaceNeighbours = {{2}, {1}};
    mesh->stepFaceCache->stepFaceWorldRecordsValid = false;

    for (const glm::vec3 moved : {glm::vec3(0.0f), glm::vec3(20.0f, 10.0f, 0.0f)}) {
        SCOPED_TRACE(moved.x);
        mesh->setTransform(glm::translate(glm::mat4(1.0f), moved), false);
        mesh->updateBoundingBox();
        generator.parseDrill3D(mesh, drillRecord());
        ASSERT_FALSE(generator.pathHelper->vertices.empty());
        for (const PathVertex& v : generator.pathHelper->vertices) {
            EXPECT_NEAR(v.x, moved.x, 1e-4);
            EXPECT_NEAR(v.y, moved.y, 1e-4);
        }
    }
}

TEST(Drill3DSearch, PairwiseUpToOneThousandPointsThenByElongation)
{
    // Two points far apart in y, the rest bunched at (5, 5): pairwise in
    // X-Y they are the pair; the X-Z searches see only the x spread.
    auto points = [](size_t count) {
        std::vector<glm::vec3> p{{0, 0, 0}, {0, 10, 0}};
        p.resize(count, glm::vec3(5, 5, 0));
        return p;
    };
    const HoleSearch::FarthestPair pairwise = HoleSearch::searchHole(points(1000), glm::vec3(7));
    EXPECT_EQ(pairwise.i, 0);
    EXPECT_EQ(pairwise.j, 1);
    EXPECT_EQ(pairwise.centre, glm::vec3(0, 5, 0));
    EXPECT_DOUBLE_EQ(pairwise.distance, 10.0);
    const HoleSearch::FarthestPair spread = HoleSearch::searchHole(points(1001), glm::vec3(7));
    EXPECT_EQ(spread.i, 0);
    EXPECT_EQ(spread.j, 2);
    EXPECT_EQ(spread.centre, glm::vec3(2.5f, 2.5f, 0.0f));
    EXPECT_DOUBLE_EQ(spread.distance, 5.0);

    // A single point keeps the box centre and the start size.
    const HoleSearch::FarthestPair single = HoleSearch::searchHole({{1, 2, 3}}, glm::vec3(7));
    EXPECT_EQ(single.centre, glm::vec3(7));
    EXPECT_DOUBLE_EQ(single.distance, -1000000.0);

    // Exactly two distinct y and six distinct z: measured in X-Z.
    std::vector<glm::vec3> side;
    for (int k = 0; k < 6; ++k)
        side.push_back({static_cast<float>(k), k % 2 == 0 ? 0.0f : 100.0f, static_cast<float>(k)});
    const HoleSearch::FarthestPair sideView = HoleSearch::searchHole(side, glm::vec3(0));
    EXPECT_EQ(sideView.i, 0);
    EXPECT_EQ(sideView.j, 5);
    EXPECT_NEAR(sideView.distance, std::round(std::sqrt(50.0) * 1000.0) / 1000.0, 1e-12);
}

TEST(Drill3DSearch, ExtremePointSearchesAndRounding)
{
    int i = 0;
    int j = 1;
    double distance = -1.0;
    glm::vec3 centre(0.0f);
    PathGenerator::FindFarthestPointsForSlantedSemicircle({{0, 0, 0}, {10, 0, 0}, {5, 0, 0.1f}}, i,
                                                          j, distance, centre);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 1);
    EXPECT_DOUBLE_EQ(distance, 10.0);
    EXPECT_EQ(centre, glm::vec3(5, 0, 0));

    i = 4;
    j = 7;
    centre = glm::vec3(9.0f);
    PathGenerator::FindFarthestPointsForCircularHole({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, i, j,
                                                     distance, centre);
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(j, 7);
    EXPECT_EQ(centre, glm::vec3(9.0f));

    PathGenerator::FindFarthestPointsForCircularHole(
        {{0, 0, 0}, {3, 1, 4}, {-3, 0, 0}, {0, 7, -4}, {1, 1, 1}}, i, j, distance, centre);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 3);
    EXPECT_DOUBLE_EQ(distance, std::sqrt(9.0 + 64.0));

    struct Case
    {
        double value;
        double rounded;
    };
    for (const Case c :
         {Case{12.3456, 12.346}, Case{-12.3456, -12.346}, Case{0.0004, 0.0}, Case{7.0, 7.0}})
        EXPECT_DOUBLE_EQ(HoleSearch::roundToThousandth(c.value), c.rounded) << c.value;
}

} // namespace
