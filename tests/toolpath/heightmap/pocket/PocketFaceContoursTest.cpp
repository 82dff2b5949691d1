// Selected faces as contour meshes for the contour and chamfer operations.

#include "tests/toolpath/heightmap/pocket/PocketScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

using pockettest::FaceModel;
using pockettest::PocketScene;

class PocketFaceContours : public ::testing::Test, protected PocketScene
{
};

TEST_F(PocketFaceContours, EachFaceGroupBringsItsFloorContours)
{
    // Two floors: face 1 (0 to 10 at z 0) and face 2 (20 to 30 at z -2),
    // a model standing on the first.
    FaceModel model;
    // The order of the quad calls sets the face numbers, which count from 1 and are used in the
    // loop below.
    model.quad({0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0});
    model.quad({20, 0, -2}, {30, 0, -2}, {30, 10, -2}, {20, 10, -2});
    Mesh* part = underFrame(model.build());
    box({4, 4, 0}, {6, 6, 2});
    // Each pair holds a face and the number of contours standing on it. Face 1 expects 1 + 1 = 2
    // meshes, its own and the box's, and face 2 expects 1 + 0 = 1.
    for (const auto& [face, standing] : {std::pair{1, 1u}, std::pair{2, 0u}}) {
        part->selectedFaces = {face};
        part->pickedFace = face;
        const std::vector<Mesh*> contours =
            pocket.getMeshesFromPolygonList_AllYK(pocket.getAll3DMeshesFromScene(), part);
        ASSERT_EQ(contours.size(), 1u + standing) << face;
        EXPECT_EQ(contours[0]->name, "tempMeshFaceContour_" + contours[0]->uuid);
        // The first contour hangs in the scene under the frame, so the test must not delete it.
        EXPECT_EQ(contours[0]->parent, scene.getCoordinateById(coordinateId));
        // The call leaves the floor height of the latest face in the generator, so the second pass
        // must replace 0 with -2.
        EXPECT_EQ(pocket.floorMinZ, face == 1 ? 0.0f : -2.0f);
        // The contours after the first have no parent and are unknown to the scene. They belong to
        // the caller, which has to delete them.
        for (std::size_t k = 1; k < contours.size(); ++k) {
            EXPECT_EQ(contours[k]->parent, nullptr);
            EXPECT_EQ(scene.getMeshById(contours[k]->uuid), nullptr);
            delete contours[k];
        }
    }
}

TEST_F(PocketFaceContours, AHoledFaceGivesItsHull)
{
    FaceModel model;
    // Builds a rectangle at height 1 as two triangles that share the diagonal from (x0, y0) to
    // (x1, y1).
    const auto q = [](float x0, float y0, float x1, float y1) {
        return std::vector<glm::vec3>{{x0, y0, 1}, {x1, y0, 1}, {x1, y1, 1},
                                      {x0, y0, 1}, {x1, y1, 1}, {x0, y1, 1}};
    };
    std::vector<glm::vec3> ring;
    // Four strips surround an empty square from 4 to 6 in x and y, so the joined face has a hole
    // there.
    for (const auto& part : {q(0, 0, 10, 4), q(0, 6, 10, 10), q(0, 4, 4, 6), q(6, 4, 10, 6)})
        ring.insert(ring.end(), part.begin(), part.end());
    model.face(ring);
    Mesh* part = underFrame(model.build());
    part->pickedFace = 1;
    const std::vector<Mesh*> contours = pocket.getMeshesFromPolygonList_AllYK({part}, part);
    // One contour comes back for the ring, so the hole adds none of its own.
    ASSERT_EQ(contours.size(), 1u);
    for (const glm::vec3& p : contours[0]->geometry->position.data)
        EXPECT_EQ(p.z, 1.0f);
}

// The chamfer's line below the chosen faces is their lower edge, in order
// and once: the whole model's is its bottom outline closed (the floor's
// diagonal is no edge), a picked chamfer face's only its own lower edge.
TEST_F(PocketFaceContours, ChamferFloorsAreTheLowerEdgeOfTheChosenFaces)
{
    // Reads the positions as pairs, one pair a segment, and joins them into a chain. Each segment
    // has to start where the last one ended, so n segments in order give n + 1 points. A gap or a
    // shuffled segment fails the check inside.
    const auto chained = [](const Mesh& line) {
        const std::vector<glm::vec3>& p = line.geometry->position.data;
        std::vector<glm::vec3> chain;
        for (std::size_t i = 0; i + 1 < p.size(); i += 2) {
            if (chain.empty())
                chain.push_back(p[i]);
            EXPECT_EQ(chain.back(), p[i]) << "segments out of order";
            chain.push_back(p[i + 1]);
        }
        return chain;
    };
    Mesh* cube = box({1, 2, 3}, {4, 5, 6});
    // The result has no parent, so the unique_ptr owns it and frees it at the end of the test.
    const std::unique_ptr<Mesh> outline(pocket.getMeshesFromPolygonList_AllYK_Chamfer3D(cube));
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->parent, nullptr);
    const std::vector<glm::vec3> ring = chained(*outline);
    // Four bottom edges give five points, the last equal to the first. A diagonal of the floor or
    // a repeated edge would raise the count.
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.front(), ring.back());
    for (const glm::vec3& p : ring) {
        EXPECT_EQ(p.z, 3.0f);
        // Each point has to be a corner of the box, so an edge split in its middle would fail
        // here.
        EXPECT_TRUE((p.x == 1 || p.x == 4) && (p.y == 2 || p.y == 5));
    }

    // A top face 2..8 with 2 mm chamfers on its left and right, 10 wide:
    // the left chamfer's lower edge runs along x 0 at height 8.
    FaceModel model;
    model.quad({2, 0, 10}, {8, 0, 10}, {8, 6, 10}, {2, 6, 10});
    // The quad's face number is kept to select this chamfer below. Its lower side has x 0 and z 8,
    // its upper side x 2 and z 10.
    const int32_t left = model.quad({0, 0, 8}, {2, 0, 10}, {2, 6, 10}, {0, 6, 8});
    model.quad({8, 0, 10}, {10, 0, 8}, {10, 6, 8}, {8, 6, 10});
    Mesh* part = underFrame(model.build());
    part->selectedFaces = {left};
    part->pickedFace = left;
    const std::unique_ptr<Mesh> edge(pocket.getMeshesFromPolygonList_AllYK_Chamfer3D(part));
    ASSERT_NE(edge, nullptr);
    const std::vector<glm::vec3> line = chained(*edge);
    // Two points are one segment: neither the upper edge at z 10 nor the sloping sides may appear.
    ASSERT_EQ(line.size(), 2u);
    for (const glm::vec3& p : line) {
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.z, 8.0f);
    }
    // The length is taken as an absolute value, so the edge may run in either direction.
    EXPECT_EQ(std::abs(line[1].y - line[0].y), 6.0f);

    // This triangle touches its lowest height, 0, at a single vertex and so has no lower edge. The
    // result is a mesh without points, not null, and callers can read its geometry.
    Mesh* spike = underFrame(
        heightmaptest::meshOf({{0, 0, 0}, {1, 0, 2}, {0, 1, 2}}, {0, 1, 2}, MeshType::Model));
    const std::unique_ptr<Mesh> lone(pocket.getMeshesFromPolygonList_AllYK_Chamfer3D(spike));
    ASSERT_NE(lone, nullptr);
    EXPECT_TRUE(lone->geometry->position.data.empty());
}

TEST_F(PocketFaceContours, DebugLinesNeedTwoPoints)
{
    const std::size_t before = scene.getCoordinateById(coordinateId)->children.size();
    // Two lines of one point each have no segment to draw, so no mesh is added to the frame.
    debugRenderCLinesToScene(&scene, {{{0, 0}}, {{5, 5}}}, glm::vec3(1, 0, 0), "debug", 0.0f);
    EXPECT_EQ(scene.getCoordinateById(coordinateId)->children.size(), before);
    debugRenderCLinesToScene(&scene, {{{0, 0}, {5, 0}, {5, 5}}}, glm::vec3(1, 0, 0), "debug", 2.0f);
    const std::vector<Mesh*>& hung = scene.getCoordinateById(coordinateId)->children;
    ASSERT_EQ(hung.size(), before + 1);
    Mesh* lines = hung.back();
    EXPECT_EQ(lines->name, "debug");
    // Three points give six positions, which fits three segments of two ends each, the one back to
    // the start included.
    EXPECT_EQ(lines->geometry->position.data.size(), 6u);
}

} // namespace
