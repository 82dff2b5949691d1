// The generation entry points: what goes before a strategy (old previews,
// old result), what follows it on every way out (progress hidden,
// temporary meshes freed), the 3D drill entry's holes, and one outside
// contour from an outline to its preview and G-code.
#include "geometry/MathConstants.h"
#include "tests/support/ProgramMoveLines.h"
#include "tests/toolpath/engine/EngineMeshes.h"
#include "tests/toolpath/engine/PipelineScene.h"
#include "tests/toolpath/engine/ProgressLog.h"
#include "toolpath/engine/PathContant.h"

#include "cad/step/StepFaceSelection.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using enginetest::ProgressLog;

// A red line mesh the generator owns for the length of a generation.
Mesh* scratchMesh()
{
    return enginetest::lineMesh({{0, 0}, {1, 0}, {1, 1}});
}

struct GenerationEntry : ::testing::Test, enginetest::PipelineScene
{
    // A preview-like mesh under the active coordinate system.
    std::string published()
    {
        Mesh* mesh = scratchMesh();
        world.scene.addToCoordinate(mesh);
        return mesh->uuid;
    }
};

ContourParam outsideContour()
{
    ContourParam p;
    p.contourType = 1;
    p.toolRadius = 2.0f;
    p.startDepth = 0.0f;
    p.endDepth = 2.0f;
    p.stepDown = 1.0f;
    return p;
}

TEST_F(GenerationEntry, FramingBeforeTheStrategy)
{
    // A first generation: nothing to remove, yet the old holder and the
    // group counter go.
    auto holder = std::make_shared<PathHelper>();
    std::weak_ptr<PathHelper> old = holder;
    generator.pathHelper = std::move(holder);
    generator.iteration = 7;
    generator.generatedParams.push_back(ContourParam());
    ContourParam p = outsideContour();
    int result = 1;
    EXPECT_TRUE(generator.generateToScene(p, result, true, false).empty());
    EXPECT_EQ(result, -1); // nothing selected: no group
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(generator.iteration, 0);
    EXPECT_TRUE(generator.generatedParams.empty());

    // Regenerating: the stored previews go, an id whose mesh the user
    // deleted is passed over.
    const std::string first = published();
    const std::string second = published();
    generator.setGcodeMeshesUuidMap({{0, {first, "deleted-by-the-user"}}, {3, {second}}});
    generator.generateToScene(p, result, true, false);
    EXPECT_EQ(world.scene.getMeshById(first), nullptr);
    EXPECT_EQ(world.scene.getMeshById(second), nullptr);
    EXPECT_TRUE(generator.getGcodeMeshesUuidMap().empty());

    // The chamfer and drill entries keep the group counter.
    generator.iteration = 4;
    std::vector<Mesh*> lines;
    generator.generateToScene3D_Chamfer(p, result, false, true, true, lines);
    EXPECT_EQ(generator.iteration, 4);
    generator.generateToScene3D_Drill(p, result, false);
    EXPECT_EQ(generator.iteration, 4);
}

TEST_F(GenerationEntry, FreshGeneratorAndAccessors)
{
    EXPECT_TRUE(generator.getVertices().empty());
    generator.clear();
    EXPECT_EQ(generator.pathHelper, nullptr);
    EXPECT_TRUE(generator.getGCode().empty());
    EXPECT_EQ(generator.getProcessingTime(), 3210.0);
    EXPECT_TRUE(generator.getContourParams().empty());

    generator.setGcodeMeshesUuidMap({{2, {"a", "b"}}});
    generator.setGcodeMeshesUuidMap(generator.gcodeMeshesUuidMap);
    EXPECT_EQ(generator.getGcodeMeshesUuidMap(),
              (std::map<int, std::vector<std::string>>{{2, {"a", "b"}}}));
    generator.setMeshesUUIds({"x"});
    EXPECT_EQ(generator.getMeshesUUIds(), std::vector<std::string>{"x"});
}

TEST_F(GenerationEntry, ClosingStepsRunOnEveryWayOut)
{
    struct Case
    {
        const char* name;
        bool select;
        float finish; // a negative finishing thickness makes the strategy throw
        bool throws;
    };
    const Case cases[] = {
        {"done", true, 0.0f, false},
        {"fails", false, 0.0f, false},
        {"throws", true, -1.0f, true},
    };
    for (const Case& c : cases) {
        generator.selectedMeshes.clear();
        if (c.select)
            generator.selectedMeshes = {square(0, 0, 20)};
        generator.firstRingMeshes = {scratchMesh()};
        generator.tempMeshes = {scratchMesh(), nullptr};
        generator.workMeshes = generator.tempMeshes;
        generator.setContourParamList({outsideContour()});
        ContourParam p = outsideContour();
        p.enableLastLayer = c.throws;
        p.finishStepDown = c.finish;
        ProgressLog log;
        int result = 1;
        if (c.throws) {
            EXPECT_THROW(generator.generateToScene(p, result, true, false), std::invalid_argument);
        } else {
            generator.generateToScene(p, result, true, false);
        }
        EXPECT_EQ(std::count(log.visible.begin(), log.visible.end(), false), 1) << c.name;
        EXPECT_FALSE(log.visible.back()) << c.name;
        EXPECT_TRUE(generator.firstRingMeshes.empty()) << c.name;
        EXPECT_TRUE(generator.tempMeshes.empty()) << c.name;
        EXPECT_TRUE(generator.workMeshes.empty()) << c.name;
        // The further tools were this operation's only.
        EXPECT_TRUE(generator.contourParams.empty()) << c.name;
    }

    // The chamfer entry frees the temporary meshes but leaves the first
    // rings.
    Mesh* ring = scratchMesh();
    generator.firstRingMeshes = {ring};
    generator.tempMeshes = {scratchMesh()};
    ContourParam p = outsideContour();
    int result = 1;
    std::vector<Mesh*> lines{ring};
    ProgressLog log;
    generator.generateToScene3D_Chamfer(p, result, false, true, true, lines);
    EXPECT_EQ(std::count(log.visible.begin(), log.visible.end(), false), 1);
    EXPECT_FALSE(log.visible.back());
    EXPECT_EQ(generator.firstRingMeshes, std::vector<Mesh*>{ring});
    EXPECT_TRUE(generator.tempMeshes.empty());
    EXPECT_EQ(lines, std::vector<Mesh*>{ring}); // only the box form hands lines back
}

TEST_F(GenerationEntry, ChamferEntryAsksTheDialogForDownLinesOnlyForChamferedEdges)
{
    int asked = 0;
    Mesh* line = square(0, 0, 10);
    generator.chamferDownLines = [&](std::vector<glm::AABB>& boxes, std::vector<float>&) {
        ++asked;
        boxes.push_back(glm::AABB(glm::vec3(-1.0f, -1.0f, -2.0f), glm::vec3(11.0f, 11.0f, 0.0f)));
        return std::vector<Mesh*>{line};
    };
    ContourParam p = outsideContour();
    p.alreadyChamfer = true;
    p.chamferEndDepth = 1.0f;
    int result = 1;
    std::vector<Mesh*> lines;
    generator.generateToScene3D_Chamfer(p, result, false, true, true, lines);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lines, std::vector<Mesh*>{line});

    p.alreadyChamfer = false;
    generator.selectedMeshes.clear();
    generator.generateToScene3D_Chamfer(p, result, false, true, true, lines);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(result, -1);

    // Without a dialog there are no lines: no group.
    generator.chamferDownLines = nullptr;
    p.alreadyChamfer = true;
    generator.generateToScene3D_Chamfer(p, result, false, true, true, lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(result, -1);
}

// --- the 3D drill entry ---------------------------------------------------

// A STEP model with one square hole (side 4, 10 deep) at (x, 0): walls are
// faces 1 to 4 of closed hole 1, each the neighbour of the walls beside it.
Mesh* steppedHole(PathGenerator& generator, Scene& scene, float x)
{
    const glm::vec2 corner[4] = {{x - 2, -2}, {x + 2, -2}, {x + 2, 2}, {x - 2, 2}};
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    std::vector<float> faces;
    for (int wall = 0; wall < 4; ++wall) {
        const glm::vec2 a = corner[wall];
        const glm::vec2 b = corner[(wall + 1) % 4];
        const auto base = static_cast<uint32_t>(positions.size());
        positions.insert(positions.end(), {{a, -10.0f}, {b, -10.0f}, {b, 0.0f}, {a, 0.0f}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        faces.insert(faces.end(), 4, static_cast<float>(wall + 1));
    }
    Mesh* mesh = enginetest::triangleMesh(positions, indices, MeshType::StepModel, faces);
    scene.addToCoordinate(mesh);
    mesh->updateBoundingBox();
    StepFaceCache& cache = *mesh->stepFaceCache;
    for (int face = 1; face <= 4; ++face) {
        StepFaceRecord record;
        record.faceIndex = face;
        // A quarter of a round bore wall, as the face data build records it.
        record.surfaceKind = StepSurfaceKind::Cylinder;
        record.isInternal = true;
        record.axis = glm::vec3(0.0f, 0.0f, 1.0f);
        record.radius = 5.0;
        record.wallHeight = 10.0;
        record.angularSpan = Math::kTwoPi / 4.0;
        record.inClosedHole = true;
        record.closedHoleId = 1;
        record.origin = glm::vec3(std::nanf(""));
        cache.stepFaceWorldRecords.push_back(record);
        cache.stepFaceNeighbours.push_back({(face + 2) % 4 + 1, face % 4 + 1});
    }
    cache.stepFaceWorldMatrix = mesh->worldMatrix;
    cache.stepFaceWorldRecordsValid = true;
    (void)generator;
    return mesh;
}

ContourParam drillEntryRecord()
{
    ContourParam p;
    p.contourType = 5;
    p.isDrill = true;
    p.toolRadius = 1.0f;
    p.stepDown = 5.0f;
    return p;
}

struct DrillEntry : GenerationEntry
{
    // The x of each drill symbol published, in order.
    std::vector<float> drilledAt()
    {
        std::vector<float> xs;
        for (const auto& entry : generator.gcodeMeshesUuidMap)
            for (const std::string& id : entry.second) {
                Mesh* mesh = world.scene.getMeshById(id);
                if (mesh != nullptr && mesh->kind == MeshType::ToolpathPart)
                    xs.push_back(std::round(mesh->worldMatrix[3].x * 1000.0f) / 1000.0f);
            }
        return xs;
    }
};

TEST_F(DrillEntry, HolesOfTwoModelsAreDrilledOneByOne)
{
    Mesh* left = steppedHole(generator, world.scene, 0.0f);
    Mesh* right = steppedHole(generator, world.scene, 20.0f);
    left->selectedFaces = {1, 2, 3, 4};
    right->selectedFaces = {4, 3, 2, 1};
    right->pickedFace = 1;
    generator.selectedMeshes = {left, right};
    ContourParam p = drillEntryRecord();
    int result = 1;
    ProgressLog log;
    generator.generateToScene3D_Drill(p, result, false);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(drilledAt(), (std::vector<float>{0.0f, 20.0f}));
    EXPECT_EQ(log.visible, std::vector<bool>{false});
    // Both models have their face selection back.
    EXPECT_EQ(left->selectedFaces, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(left->pickedFace, -1);
    EXPECT_EQ(right->selectedFaces, (std::vector<int32_t>{4, 3, 2, 1}));
    EXPECT_EQ(right->pickedFace, 1);
}

TEST_F(DrillEntry, PartlySelectedHolesAreDrilledPerConnectedGroup)
{
    struct Case
    {
        std::vector<int32_t> selected;
        size_t drills;
        int result;
    };
    const Case cases[] = {
        {{1, 3}, 2, 0}, // opposite walls: two groups
        {{2, 1}, 1, 0}, // neighbours: one group
        {{}, 0, PathGenerator::kNoGeometryOfKind},
    };
    Mesh* model = steppedHole(generator, world.scene, 0.0f);
    for (const Case& c : cases) {
        model->selectedFaces = c.selected;
        generator.selectedMeshes = {model};
        ContourParam p = drillEntryRecord();
        int result = 1;
        generator.generateToScene3D_Drill(p, result, false);
        EXPECT_EQ(drilledAt().size(), c.drills) << c.selected.size();
        EXPECT_EQ(result, c.result) << c.selected.size();
        EXPECT_EQ(model->selectedFaces, c.selected);
    }

    // Not a drill record: the old previews go, nothing is drilled.
    model->selectedFaces = {1, 2, 3, 4};
    ContourParam p = drillEntryRecord();
    int result = 1;
    generator.generateToScene3D_Drill(p, result, false);
    ASSERT_FALSE(generator.gcodeMeshesUuidMap.empty());
    const std::string old = generator.gcodeMeshesUuidMap.begin()->second.front();
    p.contourType = 1;
    EXPECT_TRUE(generator.generateToScene3D_Drill(p, result, false).empty());
    EXPECT_EQ(result, PathGenerator::kNoGeometryOfKind);
    EXPECT_EQ(world.scene.getMeshById(old), nullptr);
}

TEST_F(DrillEntry, FaceSelectionComesBackAfterAnException)
{
    Mesh* model = steppedHole(generator, world.scene, 0.0f);
    model->selectedFaces = {1, 3};
    model->pickedFace = 3;
    // A model whose index list names a missing vertex breaks the ray cast
    // of the drill symbol.
    Mesh* broken = enginetest::triangleMesh({{0, 0, 0}}, {0, 1, 2}, MeshType::Model);
    world.scene.addToCoordinate(broken);
    generator.selectedMeshes = {model};
    generator.tempMeshes = {scratchMesh()};
    ContourParam p = drillEntryRecord();
    int result = 1;
    ProgressLog log;
    EXPECT_THROW(generator.generateToScene3D_Drill(p, result, false), std::out_of_range);
    EXPECT_EQ(model->selectedFaces, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(model->pickedFace, 3);
    EXPECT_EQ(log.visible, std::vector<bool>{false});
    EXPECT_TRUE(generator.tempMeshes.empty());
}

// --- end to end ---------------------------------------------------------------

// The distance of a point from the rectangle [0, 20] x [0, 10] (0 inside).
double outsideBy(double x, double y)
{
    const double dx = std::max({0.0 - x, 0.0, x - 20.0});
    const double dy = std::max({0.0 - y, 0.0, y - 10.0});
    return std::hypot(dx, dy);
}

TEST_F(GenerationEntry, OutsideContourFromOutlineToGCode)
{
    // A work coordinate system away from the world origin, active.
    const std::string node =
        world.scene.addCoordinate(glm::vec3(100.0f, 50.0f, 5.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                  glm::vec3(0.0f, 0.0f, 1.0f), "Job");
    ASSERT_TRUE(world.scene.activateCoordinate(node));
    Mesh* outline = enginetest::rectangleMesh(0, 0, 20, 10);
    world.scene.addToCoordinate(outline);
    outline->updateBoundingBox();
    generator.setSelectedMeshes({outline});

    ContourParam p = outsideContour();
    int result = 1;
    const auto map = generator.generateToScene(p, result, true, false);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(map.size(), 1u);
    ASSERT_EQ(map.begin()->second.size(), 1u);
    Mesh* preview = world.scene.getMeshById(map.begin()->second.front());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->name, "gcode_polyline");
    EXPECT_EQ(preview->parent, world.scene.getCoordinateById(node));

    const auto& points = preview->geometry->position.data;
    const auto& colours = preview->geometry->color.data;
    ASSERT_EQ(points.size(), colours.size());
    size_t cuts = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        if (colours[k] == glm::vec3(1.0f, 0.0f, 0.0f))
            continue; // a move that does not cut
        ++cuts;
        EXPECT_NEAR(outsideBy(points[k].x, points[k].y), 2.0, 0.005) << k;
        EXPECT_TRUE(std::abs(points[k].z + 1.0f) < 1e-4f || std::abs(points[k].z + 2.0f) < 1e-4f)
            << points[k].z;
    }
    EXPECT_GT(cuts, 8u);

    // The G-code lines: every cut in order, first layer before the second;
    // the only other feed lines go straight down where the tool is, and no
    // rapid goes below the safe height.
    std::vector<PathVertex> expected;
    for (const PathVertex& v : generator.getVertices())
        if (v.moveKind == PathVertex::kCut)
            expected.push_back(v);
    std::vector<glm::dvec3> feeds;
    glm::dvec3 tool(0.0);
    size_t matched = 0;
    for (const brenwick::test::ProgramMoveLine& move :
         brenwick::test::programMoveLines(generator.getGCode())) {
        if (move.arc())
            continue;
        const std::string& line = move.text;
        const bool rapid = move.rapid();
        const std::optional<double> x = move.word('X'), y = move.word('Y'), z = move.word('Z');
        ASSERT_TRUE(x && y && z) << line;
        const glm::dvec3 at(*x, *y, *z);
        if (rapid) {
            EXPECT_NEAR(at.z, PathContant::safe_height, 1e-6) << line;
        } else if (matched < expected.size() &&
                   glm::distance(at, glm::dvec3(expected[matched].x, expected[matched].y,
                                                expected[matched].z)) < 1e-3) {
            ++matched;
            feeds.push_back(at);
        } else {
            EXPECT_EQ(glm::dvec2(at), glm::dvec2(tool)) << "not straight down: " << line;
        }
        tool = at;
    }
    ASSERT_EQ(feeds.size(), expected.size());
    for (size_t k = 0; k < feeds.size(); ++k) {
        EXPECT_NEAR(outsideBy(feeds[k].x, feeds[k].y), 2.0, 0.005) << k;
        if (k > 0) {
            EXPECT_LE(feeds[k].z, feeds[k - 1].z) << "the second layer follows the first";
        }
    }
    EXPECT_NEAR(feeds.front().z, -1.0, 1e-6);
    EXPECT_NEAR(feeds.back().z, -2.0, 1e-6);
}

} // namespace
