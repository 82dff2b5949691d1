// The laser vector entry (group by group, stopping at a group without an
// outline) and the offset previews drawn straight with the contour
// service.
#include "tests/toolpath/engine/EngineMeshes.h"
#include "tests/toolpath/engine/PipelineScene.h"

#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PreviewEntries : enginetest::PipelineScene
{
    std::vector<Mesh*> previewsNamed(const std::string& name)
    {
        std::vector<Mesh*> found;
        for (Mesh* node : world.scene.getCoordinates())
            node->traverse([&](Mesh* mesh) {
                if (mesh->name == name)
                    found.push_back(mesh);
            });
        return found;
    }
};

struct LaserVectorEntry : ::testing::Test, PreviewEntries
{
};

struct ClipperPreview : ::testing::Test, PreviewEntries
{
};

TEST_F(LaserVectorEntry, EmptySelectionChangesNothing)
{
    generator.setMeshesUUIds({"kept"});
    generator.getVectorLaser(3, 0.0, 0.0, -1.0);
    EXPECT_EQ(generator.getMeshesUUIds(), std::vector<std::string>{"kept"});
    EXPECT_EQ(generator.pathHelper, nullptr);
    EXPECT_TRUE(previewsNamed("gcode_polyline").empty());
}

TEST_F(LaserVectorEntry, GroupsArePublishedUntilOneHasNoOutline)
{
    Mesh* old = enginetest::rectangleMesh(50, 50, 1, 1);
    world.scene.addToCoordinate(old);
    const std::string oldId = old->uuid;
    generator.setMeshesUUIds({oldId, "gone"});

    Mesh* empty = enginetest::lineMesh({});
    world.scene.add(empty);
    generator.selectedMeshes = {square(0, 0, 10), empty, square(20, 0, 10)};
    generator.getVectorLaser(3, 0.0, 0.0, -1.0);
    EXPECT_EQ(world.scene.getMeshById(oldId), nullptr); // taken out and freed
    EXPECT_TRUE(generator.getMeshesUUIds().empty());
    const std::vector<Mesh*> previews = previewsNamed("gcode_polyline");
    ASSERT_EQ(previews.size(), 1u); // the group after the empty one is not reached
    for (const glm::vec3& p : previews.front()->geometry->position.data)
        EXPECT_LT(p.x, 10.5f);

    // Without the empty outline both groups are shown, each with its own
    // passes only.
    generator.selectedMeshes = {square(40, 0, 10), square(60, 0, 10)};
    generator.getVectorLaser(3, 0.0, 0.0, -1.0);
    const std::vector<Mesh*> all = previewsNamed("gcode_polyline");
    ASSERT_EQ(all.size(), 3u);
    for (const glm::vec3& p : all[2]->geometry->position.data)
        EXPECT_GT(p.x, 55.0f);
}

TEST_F(ClipperPreview, OneMeshPerSelectedMeshAndNoIds)
{
    generator.setSelectedMeshes({square(0, 0, 10), square(20, 0, 10)});
    ContourParam p;
    p.positionOffset = -0.5f;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(generator.generateToSceneClipper(p).empty());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("clipper test"), std::string::npos);
    const std::vector<Mesh*> previews = previewsNamed("gcode_clipper");
    ASSERT_EQ(previews.size(), 2u);
    for (Mesh* mesh : previews) {
        EXPECT_EQ(mesh->kind, MeshType::Toolpath);
        ASSERT_FALSE(mesh->geometry->color.data.empty());
        EXPECT_EQ(mesh->geometry->color.data.front(), glm::vec3(0.0f, 1.0f, 1.0f));
    }
}

TEST_F(ClipperPreview, GroupedOutlinesGivePolylineAndFilledRegion)
{
    Mesh* outline = square(0, 0, 10);
    ContourParam p;
    p.positionOffset = -1.0f;
    const std::vector<std::string> ids = generator.generatePathClipper({outline}, p, 1);
    ASSERT_EQ(ids.size(), 2u);
    Mesh* line = world.scene.getMeshById(ids[0]);
    Mesh* filled = world.scene.getMeshById(ids[1]);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(line->name, "gcode_clipper");
    EXPECT_EQ(line->geometry->color.data.front(), glm::vec3(1.0f, 1.0f, 0.0f));
    // Twice the passes: the rings 1 and 2 inside, each closed by its last
    // and first point again.
    const auto& points = line->geometry->position.data;
    float lowest = 100.0f;
    float highest = -100.0f;
    for (const glm::vec3& q : points) {
        lowest = std::min(lowest, q.x);
        highest = std::max(highest, q.x);
    }
    EXPECT_NEAR(lowest, 1.0f, 1e-3);
    EXPECT_NEAR(highest, 9.0f, 1e-3);
    bool secondRing = false;
    for (const glm::vec3& q : points)
        secondRing = secondRing || std::abs(q.x - 2.0f) < 1e-3f;
    EXPECT_TRUE(secondRing);

    // An outline with a hole is one group, offset together.
    Mesh* hole = square(4, 4, 2);
    EXPECT_EQ(generator.generatePathClipper({outline, hole}, p, 1).size(), 2u);

    // No offset: the first ring's region alone, and a word on the console.
    p.positionOffset = 0.0f;
    testing::internal::CaptureStdout();
    const std::vector<std::string> flat = generator.generatePathClipper({outline}, p, 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no polyline can be generated"),
              std::string::npos);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(world.scene.getMeshById(flat[0])->name, filled->name);
}

} // namespace
