// Projected and boundary-edge contours: meshes seen from above become line
// meshes "project_contour<i>" under the active coordinate system.

#include "tests/toolpath/engine/MeshFixtures.h"

#include "tests/support/EngineScene.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <memory>

namespace {

using meshfixture::signedArea;

class ContourScene : public ::testing::Test
{
protected:
    ContourScene()
    {
        // The floor grid: a stock box whose top lies at z 0.
        Mesh* grid = meshfixture::boxMesh({-100, -100, -8}, {100, 100, 0});
        // Several contour calls find their height through this name: z 0 for the top and -8 for
        // the bottom. Tests that remove the mesh expect those calls to return nothing.
        grid->name = "grid";
        scene().add(grid);
    }

    Scene& scene() { return fixture.scene; }
    // Follows the active system, so after a switch it returns the new node. While the active id is
    // unknown its result must not be dereferenced.
    AxisNodeMesh* node() { return scene().getCoordinateById(scene().currentCoordinateId); }

    // A model kept by the test, not by the scene.
    Mesh* model(Mesh* mesh)
    {
        // The returned pointer stays valid until the fixture ends, because growth of the vector
        // moves the owning pointers and not the meshes.
        models.emplace_back(mesh);
        return mesh;
    }

    static std::vector<glm::vec3> vertices(const Mesh* mesh)
    {
        return mesh->geometry->position.data;
    }

    // The distinct corner points of a line mesh's segments, in order.
    static std::vector<glm::vec3> corners(const Mesh* mesh)
    {
        std::vector<glm::vec3> points;
        const std::vector<glm::vec3> v = vertices(mesh);
        // Segments are stored as start and end pairs, so every second vertex is a start. A closed
        // ring of four edges has 8 vertices and gives 4 corners.
        for (std::size_t k = 0; k < v.size(); k += 2)
            points.push_back(v[k]);
        return points;
    }

    brenwick::test::EngineScene fixture;
    // Keeps a pointer to the fixture's scene, so it has to be declared after it.
    PathGenerator generator{&fixture.scene};
    std::vector<std::unique_ptr<Mesh>> models;
    const glm::vec3 red{1.0f, 0.0f, 0.0f};
};

using ProjectedContours = ContourScene;
using BoundaryContours = ContourScene;

TEST_F(ProjectedContours, TwoBoxesGiveTwoNamedContoursUnderTheActiveNode)
{
    const std::vector<Mesh*> boxes{model(meshfixture::boxMesh({0, 0, 0}, {10, 10, 5})),
                                   model(meshfixture::boxMesh({20, 0, 0}, {30, 10, 5}))};

    const std::vector<Mesh*> developer = generator.generateContour2DByProjectMesh(boxes, red);
    ASSERT_EQ(developer.size(), 2u);
    for (std::size_t i = 0; i < developer.size(); ++i) {
        const Mesh* mesh = developer[i];
        EXPECT_EQ(mesh->name, "project_contour" + std::to_string(i));
        EXPECT_EQ(mesh->kind, MeshType::Vector2D);
        EXPECT_EQ(mesh->parent, node());
        // Four corners and the repeated first: the last edge has no length.
        const std::vector<glm::vec3> v = vertices(mesh);
        // Five ring points give five segments and so 10 vertices; the cleaned rings further down
        // have four points and give 8.
        ASSERT_EQ(v.size(), 10u);
        EXPECT_EQ(v[8], v[9]);
        for (const glm::vec3& p : v)
            EXPECT_EQ(p.z, 0.0f); // the grid's top
        EXPECT_EQ(mesh->geometry->color.data.front(), red);
    }

    // The cleaned variant: rings without the repeated point; names start
    // again at 0 and the first set stays.
    const std::vector<Mesh*> traced =
        generator.generateContour2DByProjectMeshYK_Coordinate(boxes, red, false);
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0]->name, "project_contour0");
    EXPECT_EQ(traced[1]->name, "project_contour1");
    for (const Mesh* mesh : traced) {
        EXPECT_EQ(vertices(mesh).size(), 8u);
        EXPECT_EQ(vertices(mesh).front().z, -8.0f); // the grid's bottom
    }
    // Two contours from each call: the second call neither replaces nor renames the first pair, so
    // names under a node are not unique.
    EXPECT_EQ(node()->children.size(), 4u);
}

TEST_F(ProjectedContours, FiltersKeepTheLargestOrTheWideHoles)
{
    // The plate measures 400 and its hole is ten times the hole width, so 3.19 gives 31.9. The
    // negative sign stands for a ring wound against the outer one.
    struct Case
    {
        float holeWidth;
        PathGenerator::ProjectContourFilter filter;
        std::vector<double> areas; // of the kept rings, in order
    };
    // The inner filter compares the width plus a small tolerance with 3.2: 3.19 passes, while 3.1
    // + 0.011 = 3.111 falls short and leaves an empty list. A filter value outside the enum
    // behaves like AllContours.
    const Case cases[] = {
        {3.19f, PathGenerator::AllContours, {400.0, -31.9}},
        {3.19f, PathGenerator::LargestContour, {400.0}},
        {3.19f, PathGenerator::InnerContours, {-31.9}}, // 3.19 + 0.011 >= 3.2
        {3.1f, PathGenerator::InnerContours, {}},
        {3.19f, static_cast<PathGenerator::ProjectContourFilter>(7), {400.0, -31.9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holeWidth << " filter " << c.filter);
        Mesh* plate = model(meshfixture::holedPlate(c.holeWidth));
        std::vector<Mesh*> made =
            generator.generateContour2DByProjectMeshYK_DozIr({plate}, red, true, c.filter);
        // Must stop the test on a mismatch, since the loops below pair the two lists by index.
        ASSERT_EQ(made.size(), c.areas.size());
        // The union's ring order is not fixed; compare the sorted areas.
        std::vector<double> areas;
        for (const Mesh* mesh : made) {
            std::vector<glm::vec3> ring = corners(mesh);
            areas.push_back(signedArea(ring));
            EXPECT_EQ(ring.front().z, 2.0f); // the plate's top
        }
        std::sort(areas.begin(), areas.end());
        // Sorting puts the hole first whether its area comes out as 31.9 or -31.9, as both are
        // below 400. The magnitudes can then be compared pair by pair.
        std::vector<double> expected = c.areas;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(areas.size(), expected.size());
        // The cleaning union's closing offsets round the corners slightly.
        for (std::size_t i = 0; i < areas.size(); ++i)
            EXPECT_NEAR(std::abs(areas[i]), std::abs(expected[i]), 1e-2);
    }
}

TEST_F(ProjectedContours, LargestOfEqualRingsKeepsExactlyOne)
{
    // Both boxes project to an area of 100, so a filter that kept every ring equal to the maximum
    // would return two. Both entry points have to settle the tie to a single ring.
    const std::vector<Mesh*> twins{model(meshfixture::boxMesh({0, 0, 0}, {10, 10, 5})),
                                   model(meshfixture::boxMesh({20, 0, 0}, {30, 10, 5}))};
    EXPECT_EQ(
        generator
            .generateContour2DByProjectMeshYK_DozIr(twins, red, true, PathGenerator::LargestContour)
            .size(),
        1u);
    EXPECT_EQ(
        generator.generateContour2DByProjectMesh_DozIr(twins, red, true, PathGenerator::LargestOnly)
            .size(),
        1u);
}

TEST_F(ProjectedContours, BackSideCoordinateSystemPutsTopContoursAtLo)
{
    const std::string flipped = scene().addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                      glm::vec3(0.0f, 0.0f, -1.0f), "");
    // The generator and node() both work from the active system, so the switch has to come before
    // the matrix is read.
    ASSERT_TRUE(scene().activateCoordinate(flipped));
    ASSERT_TRUE(node()->isOnBackSide());
    const glm::mat4 toCoordinate = glm::inverse(node()->worldMatrix);
    const glm::AABB grid = scene().getMeshByName("grid")->getWorldBounds();
    // Heights are worked out in the flipped system's own coordinates. With z turned over, the
    // corner that is lowest in the world lands on the upper local side, which is why the top
    // contour is matched with lo.
    const float lo = (toCoordinate * glm::vec4(grid.min, 1.0f)).z;
    const float hi = (toCoordinate * glm::vec4(grid.max, 1.0f)).z;
    // If both heights were equal, the checks below could not tell top from bottom.
    ASSERT_NE(lo, hi);

    Mesh* box = model(meshfixture::boxMesh({0, 0, 0}, {10, 10, 5}));
    const std::vector<Mesh*> top =
        generator.generateContour2DByProjectMeshYK_Coordinate({box}, red, true);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(vertices(top[0]).front().z, lo);
    const std::vector<Mesh*> bottom =
        generator.generateContour2DByProjectMeshYK_Coordinate({box}, red, false);
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_EQ(vertices(bottom[0]).front().z, hi);
}

TEST_F(ProjectedContours, MeshWithoutTrianglesDoesNotMoveTheHeight)
{
    // The box starts at z 2 and not at 0, so that a height of 0 contributed by a mesh without
    // triangles would show up in the bottom case.
    Mesh* box = model(meshfixture::boxMesh({0, 0, 2}, {10, 10, 5}));
    Mesh* empty = model(new Mesh(std::string(), nullptr, MeshType::Model));
    for (bool top : {false, true}) {
        // The empty mesh stands before and after the box, so neither the start nor the end of the
        // height search may be disturbed by it.
        const std::vector<Mesh*> made = generator.generateContour2DByProjectMeshYK_DozIr(
            {empty, box, empty}, red, top, PathGenerator::AllContours);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(vertices(made[0]).front().z, top ? 5.0f : 2.0f);
    }
}

TEST_F(ProjectedContours, WithoutGridOrActiveSystemNothingIsMade)
{
    Mesh* box = model(meshfixture::boxMesh({0, 0, 0}, {10, 10, 5}));
    scene().currentCoordinateId = "none";
    EXPECT_TRUE(generator.generateContour2DByProjectMesh({box}, red).empty());
    EXPECT_TRUE(
        generator
            .generateContour2DByProjectMeshYK_DozIr({box}, red, true, PathGenerator::AllContours)
            .empty());
    // The valid id is restored first, so that the next empty result can only come from the absent
    // grid and node() is usable again at the end.
    scene().currentCoordinateId = fixture.coordinateId;
    Mesh* grid = scene().getMeshByName("grid");
    // Removal only detaches the mesh, which leaves the test to free it.
    scene().remove(grid);
    delete grid;
    EXPECT_TRUE(generator.generateContour2DByProjectMeshYK_Coordinate({box}, red, true).empty());
    EXPECT_TRUE(node()->children.empty());
}

TEST_F(ProjectedContours, BrokenIndexListThrowsBeforeAnyMeshIsMade)
{
    Mesh* box = model(meshfixture::boxMesh({0, 0, 0}, {10, 10, 5}));
    Mesh* broken = model(meshfixture::boxMesh({20, 0, 0}, {30, 10, 5}));
    // One index fewer leaves the last triangle incomplete. The intact box comes first in the list,
    // so an empty node afterwards shows that no mesh is published until all input has been read.
    broken->geometry->indices.data.pop_back();
    EXPECT_THROW(generator.generateContour2DByProjectMeshYK_DozIr({box, broken}, red, true,
                                                                  PathGenerator::AllContours),
                 std::out_of_range);
    EXPECT_TRUE(node()->children.empty());
}

TEST_F(BoundaryContours, BoxIsTracedAtTheGridTopUnderTheActiveNode)
{
    Mesh* box = model(meshfixture::boxMesh({0, 0, 0}, {10, 10, 5}));
    const std::vector<Mesh*> made =
        generator.generateContour2DByBoundaryMesh_Coordinate({box}, red, true);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->name, "project_contour0");
    EXPECT_EQ(made[0]->kind, MeshType::Vector2D);
    EXPECT_EQ(made[0]->parent, node());
    const std::vector<glm::vec3> v = vertices(made[0]);
    // Four edges with two vertices each: the boundary ring carries no repeated closing point.
    ASSERT_EQ(v.size(), 8u);
    for (const glm::vec3& p : v)
        EXPECT_EQ(p.z, 0.0f);
    EXPECT_NEAR(std::abs(signedArea(corners(made[0]))), 100.0, 1e-3);

    Mesh* grid = scene().getMeshByName("grid");
    scene().remove(grid);
    delete grid;
    EXPECT_TRUE(generator.generateContour2DByBoundaryMesh_Coordinate({box}, red, true).empty());
    // The contour from the first call is still there and the failed call added none.
    EXPECT_EQ(node()->children.size(), 1u);
}

TEST_F(BoundaryContours, OutlinesMergeHolesStayAndSlivers)
{
    // Two overlapping top faces merge; the plate keeps its hole; a loop of
    // area 0.05 never reaches the union.
    meshfixture::Corners sliver;
    // 0.25 by 0.2 is the area of 0.05 that is too small to be kept.
    meshfixture::quad(sliver, {50, 0, 1}, {50.25f, 0, 1}, {50.25f, 0.2f, 1}, {50, 0.2f, 1});
    meshfixture::Corners downOnly;
    // These corners run clockwise seen from above, so the face looks down. Its 4 by 4 square is
    // still traced and gives the area of 16.
    meshfixture::quad(downOnly, {70, 0, 1}, {70, 4, 1}, {74, 4, 1}, {74, 0, 1});
    const std::vector<Mesh*> meshes{
        model(meshfixture::boxMesh({0, 0, 0}, {10, 10, 5})),
        model(meshfixture::boxMesh({5, 5, 0}, {15, 15, 3})), model(meshfixture::holedPlate(4.0f)),
        model(meshfixture::triangleMesh(sliver)), model(meshfixture::triangleMesh(downOnly))};
    // Moves the plate clear of the two boxes, which reach x 15; an overlap would merge its outline
    // with theirs.
    meshes[2]->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(20.0f, 0.0f, 0.0f)), true);

    const std::vector<Mesh*> made =
        generator.generateContour2DByBoundaryMesh_Coordinate(meshes, red, false);
    std::vector<double> areas;
    for (const Mesh* mesh : made)
        areas.push_back(std::abs(signedArea(corners(mesh))));
    std::sort(areas.begin(), areas.end());
    // Five meshes give four rings: the sliver drops out, the boxes share one ring and the plate
    // adds two. The boxes merge although their tops lie at z 5 and 3: 100 + 100 less the 5 by 5
    // overlap is 175.
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_NEAR(areas[0], 16.0, 1e-3);  // traced from below
    EXPECT_NEAR(areas[1], 40.0, 1e-3);  // the hole
    EXPECT_NEAR(areas[2], 175.0, 1e-3); // two tops merged
    EXPECT_NEAR(areas[3], 400.0, 1e-3);
}

TEST_F(BoundaryContours, DeveloperVariantDrawsNamedToolpathMeshesAndReturnsNothing)
{
    std::vector<Mesh*> boxes;
    // Boxes one unit wide at a spacing of three cannot merge, so each one gives its own mesh.
    // Twelve of them take the numbering past 9.
    for (int i = 0; i < 12; ++i)
        boxes.push_back(model(meshfixture::boxMesh({3.0f * i, 0, 0}, {3.0f * i + 1, 1, 1})));
    EXPECT_TRUE(generator.generateContour2DByBoundaryMesh(boxes, red).empty());

    // Taken off the node, the toolpath meshes are the test's to free.
    std::vector<std::unique_ptr<Mesh>> drawn;
    // Toolpath meshes are listed in attached and not in children. The list is cleared once the
    // pointers are taken over, so that no mesh has two owners.
    for (Mesh* mesh : node()->attached)
        drawn.emplace_back(mesh);
    node()->attached.clear();
    ASSERT_EQ(drawn.size(), 12u);
    std::vector<std::string> names;
    for (const auto& mesh : drawn) {
        names.push_back(mesh->name);
        EXPECT_EQ(mesh->kind, MeshType::Toolpath);
        EXPECT_EQ(mesh->geometry->position.data.size(), 8u);
        EXPECT_EQ(mesh->geometry->position.data.front().z, 0.0f);
    }
    // Both name lists are sorted as text, where "debug_path10" comes before "debug_path2"; numeric
    // order on one side would not match.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i)
        expected.push_back("debug_path" + std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

} // namespace
