// Boundary loops of the surface facing a direction.

#include "tests/toolpath/engine/MeshFixtures.h"

#include "tests/support/EngineScene.h"
#include "toolpath/engine/PathGenerator.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <memory>

namespace {

using meshfixture::signedArea;
using Loops = std::vector<std::vector<glm::dvec3>>;

// Holds the scene, the generator and the box that the search reports its extent in. The box is a
// member and outlives each call, so a test that checks it after a second search must reset it
// first.
class FacingLoops : public ::testing::Test
{
protected:
    Loops loops(Mesh* mesh, glm::vec3 direction = {0.0f, 0.0f, 1.0f}, bool toCoordinate = true)
    {
        return generator.getPositiveTriangleBoundaryPoints(mesh, box, direction, toCoordinate);
    }

    // The loop's points as a sorted list, so loops compare without their start.
    static std::vector<std::pair<double, double>> pointSet(const std::vector<glm::dvec3>& loop)
    {
        // Sorting drops the direction as well as the start, so tests that care about winding check
        // signedArea separately.
        std::vector<std::pair<double, double>> set;
        for (const glm::dvec3& p : loop) {
            // The loops come back flattened to z = 0 whatever height the surface has. EXPECT is
            // needed here because the fatal ASSERT forms do not compile in a function that returns
            // a value.
            EXPECT_EQ(p.z, 0.0);
            set.emplace_back(p.x, p.y);
        }
        std::sort(set.begin(), set.end());
        return set;
    }

    brenwick::test::EngineScene fixture;
    PathGenerator generator{&fixture.scene};
    glm::AABB box;
};

TEST_F(FacingLoops, TrianglesAndSquaresGiveOneLoopOfTheirCorners)
{
    struct Case
    {
        const char* name;
        meshfixture::Corners corners;
        std::size_t points;
    };
    meshfixture::Corners square;
    meshfixture::quad(square, {0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1});
    const Case cases[] = {
        {"triangle", {{0, 0, 1}, {4, 0, 1}, {0, 3, 1}}, 3},
        {"square (the shared edge cancels)", square, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Mesh> mesh(meshfixture::triangleMesh(c.corners));
        const Loops found = loops(mesh.get());
        ASSERT_EQ(found.size(), 1u);
        // The square is two triangles with six edges; the diagonal is run once each way and
        // cancels, leaving four points.
        EXPECT_EQ(found[0].size(), c.points);
        EXPECT_GT(signedArea(found[0]), 0.0); // facing up: counter-clockwise
    }
}

TEST_F(FacingLoops, BoxGivesItsTopAlongZAndItsBottomAgainstIt)
{
    std::unique_ptr<Mesh> mesh(meshfixture::boxMesh({1, 2, 3}, {11, 7, 9}));
    // Listed in the sorted order pointSet produces, by x and then by y.
    const std::vector<std::pair<double, double>> corners{{1, 2}, {1, 7}, {11, 2}, {11, 7}};

    const Loops up = loops(mesh.get());
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(pointSet(up[0]), corners);
    EXPECT_GT(signedArea(up[0]), 0.0);
    // Only the top's corners were taken.
    EXPECT_EQ(box.min.z, 9.0f);
    EXPECT_EQ(box.max.z, 9.0f);

    // Starts again from an empty box, so the checks for 3.0 below cannot be affected by the 9.0 of
    // the upward search.
    box = glm::AABB();
    const Loops down = loops(mesh.get(), {0.0f, 0.0f, -1.0f});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(pointSet(down[0]), corners);
    // The area is measured in XY whatever the direction, so a bottom that is counter-clockwise
    // seen from below counts as negative.
    EXPECT_LT(signedArea(down[0]), 0.0);
    EXPECT_EQ(box.min.z, 3.0f);
    EXPECT_EQ(box.max.z, 3.0f);
}

TEST_F(FacingLoops, PlateWithThroughHoleGivesOuterCounterClockwiseAndHoleClockwise)
{
    std::unique_ptr<Mesh> plate(meshfixture::holedPlate(3.0f));
    const Loops found = loops(plate.get());
    ASSERT_EQ(found.size(), 2u);
    // The order of the loops is not relied on: the outline is the one with the larger absolute
    // area, since the hole's area is negative. The other of the two is then the hole, which needs
    // the size check above.
    const auto outer =
        std::max_element(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return std::abs(signedArea(a)) < std::abs(signedArea(b));
        });
    const auto hole = outer == found.begin() ? found.begin() + 1 : found.begin();
    EXPECT_DOUBLE_EQ(signedArea(*outer), 400.0);
    EXPECT_DOUBLE_EQ(signedArea(*hole), -30.0);
    EXPECT_EQ(outer->size(), 12u); // the cell grid's vertices along the outline
    EXPECT_EQ(hole->size(), 4u);
}

TEST_F(FacingLoops, SquaresTouchingInOneCornerAreBothFound)
{
    meshfixture::Corners corners;
    meshfixture::quad(corners, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0});
    // Shares only the corner (2,2) with the first square, so two border edges leave that point.
    // Areas of 4 and 9 show that the loops were kept apart; joined into one they would give 13.
    meshfixture::quad(corners, {2, 2, 0}, {5, 2, 0}, {5, 5, 0}, {2, 5, 0});
    std::unique_ptr<Mesh> mesh(meshfixture::triangleMesh(corners));
    const Loops found = loops(mesh.get());
    ASSERT_EQ(found.size(), 2u);
    std::vector<double> areas{signedArea(found[0]), signedArea(found[1])};
    std::sort(areas.begin(), areas.end());
    EXPECT_DOUBLE_EQ(areas[0], 4.0);
    EXPECT_DOUBLE_EQ(areas[1], 9.0);
}

TEST_F(FacingLoops, DirectionIsNormalisedAndZeroGivesNothing)
{
    std::unique_ptr<Mesh> mesh(meshfixture::boxMesh({0, 0, 0}, {10, 10, 10}));
    // Kept to show that a direction that cannot be normalised, zero or with a NaN, leaves the box
    // as it was.
    const glm::AABB before = box;
    EXPECT_TRUE(loops(mesh.get(), {0.0f, 0.0f, 0.0f}).empty());
    EXPECT_TRUE(loops(mesh.get(), {0.0f, std::nanf(""), 1.0f}).empty());
    EXPECT_EQ(box.min, before.min);
    EXPECT_EQ(box.max, before.max);

    // Compares whole loops, so the scaled direction must also give the same starting point and
    // order.
    EXPECT_EQ(loops(mesh.get(), {0.0f, 0.0f, 5.0f}), loops(mesh.get(), {0.0f, 0.0f, 1.0f}));
    // Tilted: the top still faces the direction, the bottom does not.
    EXPECT_EQ(loops(mesh.get(), {3.0f, 0.0f, 4.0f}), loops(mesh.get(), {0.6f, 0.0f, 0.8f}));
}

TEST_F(FacingLoops, ChildrenOfOtherKindsAreSearchedAndCoordinatesFollowTheFlag)
{
    Mesh root(std::string(), nullptr, MeshType::Vector2D);
    root.setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 20.0f, 0.0f)), true);
    root.add(meshfixture::boxMesh({0, 0, 0}, {2, 3, 1}));

    // The box hangs under a moved parent of another kind: its corner (2,3) is expected at (12,23)
    // after the shift by (10,20).
    const Loops placed = loops(&root);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(pointSet(placed[0]),
              (std::vector<std::pair<double, double>>{{10, 20}, {10, 23}, {12, 20}, {12, 23}}));

    // With the flag off the same corners come back in the mesh's own coordinates, without the
    // parent's shift.
    const Loops raw = loops(&root, {0.0f, 0.0f, 1.0f}, false);
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(pointSet(raw[0]),
              (std::vector<std::pair<double, double>>{{0, 0}, {0, 3}, {2, 0}, {2, 3}}));
}

TEST_F(FacingLoops, StepFacesRestrictTheTrianglesToTheSelection)
{
    meshfixture::Corners corners;
    meshfixture::quad(corners, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0});
    meshfixture::quad(corners, {5, 0, 0}, {8, 0, 0}, {8, 3, 0}, {5, 3, 0});
    std::unique_ptr<Mesh> mesh(meshfixture::triangleMesh(corners, MeshType::StepModel));
    // The first four vertices belong to face 1, the others to face 2.
    std::vector<float> faces(mesh->geometry->position.data.size(), 2.0f);
    std::fill(faces.begin(), faces.begin() + 4, 1.0f);
    mesh->geometry->face_id.setData(faces);

    // With no face chosen, both squares are found; this is the baseline for the two selections
    // below.
    EXPECT_EQ(loops(mesh.get()).size(), 2u);
    // Picking face 2 leaves only the 3 by 3 square, hence the area of 9.
    mesh->pickedFace = 2;
    const Loops second = loops(mesh.get());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_DOUBLE_EQ(signedArea(second[0]), 9.0);
    // pickedFace is still 2 here, so finding both loops shows that the list of selected faces is
    // not narrowed by it.
    mesh->selectedFaces = {1, 2};
    EXPECT_EQ(loops(mesh.get()).size(), 2u);
}

TEST_F(FacingLoops, IndexBeyondThePositionsIsRefusedWithTheBoxUnchanged)
{
    std::unique_ptr<Mesh> mesh(meshfixture::boxMesh({0, 0, 0}, {1, 1, 1}));
    // Only the last index is bad, so the triangles before it are valid. The box must still be
    // empty after the throw, which means none of their corners may reach it first.
    mesh->geometry->indices.data.back() = 1000;
    EXPECT_THROW(loops(mesh.get()), std::out_of_range);
    EXPECT_TRUE(box.isEmpty());
}

} // namespace
