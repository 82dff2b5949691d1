// Diameters and depths measured from what the user chose: circle diameters
// through the group cache, depths of meshes and STEP faces below the work
// origin, and the cut depth the stock asks for.
#include "tests/workspace/FeatureScene.h"

#include "project/ProjectManager.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using featurescene::circleRing;
using featurescene::FeatureScene;
using featurescene::rectangleRing;

Interaction& measures()
{
    return *Interaction::getInstance();
}

std::vector<std::string> idsOf(std::initializer_list<Mesh*> meshes)
{
    std::vector<std::string> ids;
    for (Mesh* mesh : meshes)
        ids.push_back(mesh->uuid);
    return ids;
}

TEST(FeatureMeasure, DiametersOfChosenHoles)
{
    FeatureScene work;
    Mesh* six = work.outline(circleRing(3.0f, 64));
    Mesh* sixToo = work.outline(circleRing(3.00025f, 64, glm::vec3(20.0f, 0.0f, 0.0f)));
    Mesh* eight = work.outline(circleRing(4.0f, 64, glm::vec3(40.0f, 0.0f, 0.0f)));
    Mesh* rectangle = work.outline(rectangleRing(10.0f, 20.0f, 0.0f, glm::vec3(0, 40, 0)));
    measures().buildSame2DGroupCache(Choose2DSameGroupMode::SameCircle);

    const QList<double> one = measures().calcSelectedDiametersFromSelected(idsOf({six, sixToo}));
    ASSERT_EQ(one.size(), 1);
    EXPECT_NEAR(one[0], 6.0, 1e-4);
    const QList<double> two = measures().calcSelectedDiametersFromSelected(idsOf({eight, six}));
    ASSERT_EQ(two.size(), 2);
    EXPECT_NEAR(two[0], 6.0, 1e-4);
    EXPECT_NEAR(two[1], 8.0, 1e-4);
    EXPECT_NEAR(measures().calcMinDiameterFromSelected(idsOf({eight, six})), 6.0, 1e-4);
    EXPECT_NEAR(measures().calcMinDiameterFromSelected(idsOf({six, eight})), 6.0, 1e-4);
    EXPECT_EQ(measures().calcMinDiameterFromSelected(idsOf({rectangle})), 0.0);
    EXPECT_EQ(measures().calcMinDiameterFromSelected({}), 0.0);
    EXPECT_TRUE(measures().calcSelectedDiametersFromSelected({}).isEmpty());

    EXPECT_TRUE(measures().hasNonCircularSelected(idsOf({six, rectangle})));
    EXPECT_FALSE(measures().hasNonCircularSelected(idsOf({six, six})));
    EXPECT_FALSE(measures().hasNonCircularSelected({}));

    // Two groups within 0.001 of each other list one diameter.
    measures().same2DCircleGroups = {Same2DCircleGroup{6.0, {six->uuid}},
                                     Same2DCircleGroup{6.0005, {sixToo->uuid}}};
    EXPECT_EQ(measures().calcSelectedDiametersFromSelected(idsOf({six, sixToo})),
              QList<double>{6.0});

    // Without circle groups every choice holds something else.
    measures().clearSame2DGroupCache();
    EXPECT_TRUE(measures().hasNonCircularSelected(idsOf({six})));
    EXPECT_EQ(measures().calcMinDiameterFromSelected(idsOf({six})), 0.0);
}

TEST(FeatureMeasure, AChosenHoleRemovedFromTheSceneIsNotMeasured)
{
    FeatureScene work;
    Mesh* six = work.outline(circleRing(3.0f, 64));
    Mesh* eight = work.outline(circleRing(4.0f, 64, glm::vec3(40.0f, 0.0f, 0.0f)));
    measures().buildSame2DGroupCache(Choose2DSameGroupMode::SameCircle);
    const std::vector<std::string> chosen = idsOf({six, eight});
    work.scene().remove(six);
    delete six;
    EXPECT_EQ(measures().calcSelectedDiametersFromSelected(chosen).size(), 1);
    EXPECT_NEAR(measures().calcMinDiameterFromSelected(chosen), 8.0, 1e-4);
}

// A box mesh from `low` to `high`.
Mesh* block(FeatureScene& work, glm::vec3 low, glm::vec3 high)
{
    return work.mesh(MeshType::Model, {low, high});
}

TEST(FeatureMeasure, DepthOfMeshBottoms)
{
    FeatureScene work;
    Mesh* a = block(work, glm::vec3(0, 0, -3), glm::vec3(1, 1, 0));
    Mesh* b = block(work, glm::vec3(5, 0, -3), glm::vec3(6, 1, 2));
    Mesh* c = block(work, glm::vec3(9, 0, -3.0001f), glm::vec3(10, 1, 0));

    EXPECT_DOUBLE_EQ(Interaction::calcDepthFromMeshBounds(idsOf({a})), 3.0);
    EXPECT_DOUBLE_EQ(Interaction::calcDepthFromMeshBounds(idsOf({a, b})), 3.0);
    EXPECT_EQ(Interaction::calcDepthFromMeshBounds(idsOf({a, c})), Interaction::kDifferentDepths);
    EXPECT_EQ(Interaction::calcDepthFromMeshBounds({}), Interaction::kNoDepth);
    EXPECT_EQ(Interaction::calcDepthFromMeshBounds({"no such mesh"}), Interaction::kNoDepth);

    EXPECT_EQ(Interaction::calcDepthFromFaceBoxes({}), Interaction::kNoDepth);
    EXPECT_EQ(Interaction::calcDepthFromFaceBoxes({glm::AABB(glm::vec3(0, 0, -2), glm::vec3(1))}),
              2.0);
    EXPECT_EQ(Interaction::calcDepthFromFaceBoxes({glm::AABB(glm::vec3(0, 0, -2), glm::vec3(1)),
                                                   glm::AABB(glm::vec3(5, 0, -2), glm::vec3(6))}),
              2.0);
    EXPECT_EQ(Interaction::calcDepthFromFaceBoxes({glm::AABB(glm::vec3(0, 0, -2), glm::vec3(1)),
                                                   glm::AABB(glm::vec3(5, 0, -1), glm::vec3(6))}),
              Interaction::kDifferentDepths);
}

// A STEP mesh of three triangles on faces 3, 5 and 3, at depths 4, 6 and 4.
Mesh* faces(FeatureScene& work, std::vector<float> faceIds = {3, 3, 3, 5, 5, 5, 3, 3, 3})
{
    Mesh* mesh = work.mesh(MeshType::StepModel,
                           {glm::vec3(0, 0, -4), glm::vec3(1, 0, -4), glm::vec3(0, 1, -4),
                            glm::vec3(0, 0, -6), glm::vec3(1, 0, -6), glm::vec3(0, 1, -6),
                            glm::vec3(5, 0, -4), glm::vec3(6, 0, -4), glm::vec3(5, 1, -1)},
                           nullptr, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    mesh->geometry->face_id.data = std::move(faceIds);
    mesh->geometry->face_id.enabled = true;
    return mesh;
}

TEST(FeatureMeasure, FaceGeometryPerChosenFace)
{
    FeatureScene work;
    Mesh* mesh = faces(work);
    std::vector<std::vector<glm::vec3>> geoms;
    std::vector<glm::AABB> boxes;
    const glm::mat4 lift = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 1));
    Interaction::getStepFaceGeomsAndBoxes(mesh, {3, 0, 3, 5}, lift, geoms, boxes);
    ASSERT_EQ(geoms.size(), 2u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(geoms[0].size(), 6u); // face 3
    EXPECT_EQ(geoms[1].size(), 3u); // face 5
    EXPECT_FLOAT_EQ(boxes[0].min.z, -3.0f);
    EXPECT_FLOAT_EQ(boxes[0].max.z, 0.0f);
    EXPECT_FLOAT_EQ(boxes[1].min.z, -5.0f);

    // A face without triangles keeps an empty slot; no face ids, none.
    Interaction::getStepFaceGeomsAndBoxes(mesh, {7, -1}, glm::mat4(1.0f), geoms, boxes);
    ASSERT_EQ(geoms.size(), 1u);
    EXPECT_TRUE(geoms[0].empty());
    EXPECT_TRUE(boxes[0].isEmpty());
    Interaction::getStepFaceGeomsAndBoxes(mesh, {}, glm::mat4(1.0f), geoms, boxes);
    EXPECT_TRUE(geoms.empty());
    Interaction::getStepFaceGeomsAndBoxes(nullptr, {3}, glm::mat4(1.0f), geoms, boxes);
    EXPECT_TRUE(boxes.empty());
}

TEST(FeatureMeasure, FaceNumbersAndIndicesFromFilesAreCheckedFirst)
{
    FeatureScene work;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Face numbers that are not numbers, or too large for an int, and an
    // index past the vertices: each is left out.
    Mesh* mesh = faces(work, {3, 3, 3, nan, inf, 3e10f, 3, 3, 3});
    mesh->geometry->indices.data.push_back(99);
    std::vector<std::vector<glm::vec3>> geoms;
    std::vector<glm::AABB> boxes;
    Interaction::getStepFaceGeomsAndBoxes(mesh, {3, 5}, glm::mat4(1.0f), geoms, boxes);
    ASSERT_EQ(geoms.size(), 2u);
    EXPECT_EQ(geoms[0].size(), 6u);
    EXPECT_TRUE(geoms[1].empty());

    // A face-number array shorter than the vertices is read only where it
    // has values.
    mesh->geometry->face_id.data.resize(4);
    Interaction::getStepFaceGeomsAndBoxes(mesh, {3}, glm::mat4(1.0f), geoms, boxes);
    ASSERT_EQ(geoms.size(), 1u);
    EXPECT_EQ(geoms[0].size(), 3u);
}

TEST(FeatureMeasure, DepthOfChosenFaces)
{
    FeatureScene work;
    Mesh* mesh = faces(work);
    // The mesh sits 1 lower in the world: its faces are measured there.
    mesh->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -1)), false);
    EXPECT_EQ(Interaction::calcDepthFromSelectedFaces({{mesh->uuid, {3}}}), 5.0);
    EXPECT_EQ(Interaction::calcDepthFromSelectedFaces({{mesh->uuid, {3, 5}}}),
              Interaction::kDifferentDepths);
    EXPECT_EQ(Interaction::calcDepthFromSelectedFaces({{mesh->uuid, {0, -2}}}),
              Interaction::kNoDepth);
    EXPECT_EQ(Interaction::calcDepthFromSelectedFaces({{"no such mesh", {3}}}),
              Interaction::kNoDepth);
    EXPECT_EQ(Interaction::calcDepthFromSelectedFaces({}), Interaction::kNoDepth);
}

TEST(FeatureMeasure, RequiredCutDepthFromTheStockTop)
{
    FeatureScene work;
    StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    stock.length = 100.0;
    stock.width = 100.0;
    stock.height = 20.0; // top at 10
    Mesh* deep = block(work, glm::vec3(0, 0, -2), glm::vec3(5, 5, 8));
    Mesh* above = block(work, glm::vec3(20, 0, 15), glm::vec3(25, 5, 18));

    EXPECT_DOUBLE_EQ(measures().getRequiredCutDepth(idsOf({deep})), 12.0);
    EXPECT_DOUBLE_EQ(measures().getRequiredCutDepth(idsOf({above})), -5.0);
    EXPECT_DOUBLE_EQ(measures().getRequiredCutDepth(idsOf({above, deep})), 12.0);
    EXPECT_EQ(measures().getRequiredCutDepth({}), Interaction::kNoDepth);
    EXPECT_EQ(measures().getRequiredCutDepth({"no such mesh"}), Interaction::kNoDepth);
    work.scene().currentCoordinateId = "no such system";
    EXPECT_EQ(measures().getRequiredCutDepth(idsOf({deep})), Interaction::kNoDepth);
}

} // namespace

namespace {

// A closed triangle mesh: the quads between rings of `sides` points round
// the X axis, each ring given as (x, radius), and a fan on each end.
Mesh* turnedModel(FeatureScene& work, const std::vector<glm::vec2>& rings, int sides,
                  float startDegrees = 0.0f)
{
    std::vector<glm::vec3> points;
    for (const glm::vec2& ring : rings)
        for (int k = 0; k < sides; ++k) {
            const float a = glm::radians(startDegrees) + glm::two_pi<float>() * k / sides;
            points.emplace_back(ring.x, ring.y * std::cos(a), ring.y * std::sin(a));
        }
    const auto at = [sides](std::size_t ring, int k) {
        return uint32_t(ring * std::size_t(sides) + std::size_t((k + sides) % sides));
    };
    std::vector<uint32_t> indices;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int k = 0; k < sides; ++k)
            indices.insert(indices.end(), {at(r, k), at(r + 1, k), at(r + 1, k + 1), at(r, k),
                                           at(r + 1, k + 1), at(r, k + 1)});
    // The end caps as fans about a centre point on the axis.
    for (std::size_t r : {std::size_t(0), rings.size() - 1}) {
        points.emplace_back(rings[r].x, 0.0f, 0.0f);
        const uint32_t centre = uint32_t(points.size() - 1);
        for (int k = 0; k < sides; ++k)
            indices.insert(indices.end(), {centre, at(r, k), at(r, k + 1)});
    }
    return work.mesh(MeshType::Model, points, nullptr, indices);
}

} // namespace

// A four-axis job cuts radially: from the stock's surface (half the round
// bar's diameter, half the square bar's larger side) down to the model's
// smallest outer radius about the stock's axis. The model's lowest point
// and its end faces, which reach the axis, do not count.
TEST(RotaryRequiredDepth, FromTheStockSurfaceDownToTheModel)
{
    struct Case
    {
        const char* what;
        StockShapeType shape;
        std::vector<glm::vec2> rings; // (x, radius)
        int sides;
        float startDegrees;
        double depth;
    };
    // A square section of half-side 10 is a four-sided ring of radius
    // 10·√2 started at 45°; 64 sides of radius 12 stand 12·cos(π/64) off
    // the axis at their middles.
    const double flat = 12.0 * std::cos(glm::pi<double>() / 64.0);
    const std::vector<Case> cases = {
        {"a 20 x 20 bar in a round 35",
         RoundBar,
         {{-15, 14.142136f}, {15, 14.142136f}},
         4,
         45.0f,
         7.5},
        {"the same bar in a square 35",
         Square,
         {{-15, 14.142136f}, {15, 14.142136f}},
         4,
         45.0f,
         7.5},
        {"a round 24 in a round 35", RoundBar, {{-20, 12}, {20, 12}}, 64, 0.0f, 17.5 - flat},
        {"a neck of radius 6 between 12s",
         RoundBar,
         {{-20, 12}, {-5, 12}, {-5, 6}, {5, 6}, {5, 12}, {20, 12}},
         64,
         0.0f,
         17.5 - 6.0 * std::cos(glm::pi<double>() / 64.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FeatureScene work;
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        project.b4DType = true;
        StockInfo& stock = project.stStockInfo;
        stock.StockShape = c.shape;
        stock.length = 100.0;
        stock.width = stock.height = stock.diameter = 35.0;
        Mesh* model = turnedModel(work, c.rings, c.sides, c.startDegrees);
        EXPECT_NEAR(measures().getRequiredCutDepth(idsOf({model})), c.depth, 0.05);
        project.b4DType = false;
    }
}
