// The current face records of a STEP model mesh in the active coordinate
// system's frame: when they are rebuilt, how they are transformed and
// measured from the mesh's vertices, and how closed holes are grouped.

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/MathConstants.h"

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using StepFaceSelection::ensureCurrentStepFaceSignatures;

// A vertical bore wall about (x, y) from z `low` to `high`.
StepFaceRecord boreWall(int32_t face, double x, double y, double radius, double low, double high,
                        double span = Math::kTwoPi)
{
    // The extents and the wall height are filled in by hand, so a record from here can be grouped
    // into holes without any vertices. The default span is a full turn, which closes a bore with
    // one wall; pass a smaller span to test partial walls.
    StepFaceRecord r;
    r.faceIndex = face;
    r.surfaceKind = StepSurfaceKind::Cylinder;
    r.isInternal = true;
    r.axis = {0.0f, 0.0f, 1.0f};
    r.origin = {static_cast<float>(x), static_cast<float>(y), 0.0f};
    r.radius = radius;
    r.angularSpan = span;
    r.zMin = r.wallZMin = low;
    r.zMax = r.wallZMax = high;
    r.wallHeight = high - low;
    return r;
}

StepFaceRecord upPlane(int32_t face, double z)
{
    // The axis points up and both heights are equal, which is what the floor test needs from a
    // neighbour.
    StepFaceRecord r;
    r.faceIndex = face;
    r.surfaceKind = StepSurfaceKind::Plane;
    r.axis = {0.0f, 0.0f, 1.0f};
    r.zMin = r.zMax = z;
    return r;
}

StepFaceRecord plainFace(int32_t face)
{
    StepFaceRecord r;
    r.faceIndex = face;
    r.surfaceKind = StepSurfaceKind::Plane;
    // The axis lies flat, so this face serves as filler that is neither a bore wall nor an
    // up-facing floor.
    r.axis = {1.0f, 0.0f, 0.0f};
    return r;
}

class StepFaceCurrent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    void TearDown() override { SceneView::install(nullptr); }

    // A STEP model mesh holding `records` as its model records.
    Mesh* stepMesh(std::vector<StepFaceRecord> records)
    {
        meshes.push_back(std::make_unique<Mesh>("Faces", nullptr, MeshType::StepModel));
        Mesh* mesh = meshes.back().get();
        mesh->stepFaceCache->stepFaceRecords = std::move(records);
        // Neighbour lists run parallel to the records, so each record gets an empty one here. A
        // test that needs adjacency overwrites them afterwards.
        mesh->stepFaceCache->stepFaceNeighbours.resize(mesh->stepFaceCache->stepFaceRecords.size());
        return mesh;
    }

    static void giveVertices(Mesh* mesh, const std::vector<glm::vec3>& points,
                             const std::vector<float>& faceIds)
    {
        auto* geometry = new Geometry();
        // Positions and face ids are matched by index: entry i of `faceIds` names the face that
        // vertex i belongs to, so both lists need the same length.
        geometry->position.data = points;
        geometry->face_id.data = faceIds;
        mesh->geometry = geometry;
    }

    static const std::vector<StepFaceRecord>& current(Mesh* mesh)
    {
        // This is a reference into the cache, not a copy, so its content changes with the next
        // rebuild. Copy it to compare the state before and after one.
        return mesh->stepFaceCache->stepFaceWorldRecords;
    }

    Scene scene;
    SceneView view;
    std::vector<std::unique_ptr<Mesh>> meshes;
};

TEST_F(StepFaceCurrent, OnlyStepMeshesWithRecordsAnswer)
{
    EXPECT_FALSE(ensureCurrentStepFaceSignatures(nullptr));
    // The records are good and only the kind is wrong, so the refusal must come from the kind. It
    // also must not leave any current records behind.
    Mesh* model = stepMesh({boreWall(1, 0, 0, 3, 0, 10)});
    model->kind = MeshType::Model;
    EXPECT_FALSE(ensureCurrentStepFaceSignatures(model));
    EXPECT_TRUE(current(model).empty());
    EXPECT_FALSE(ensureCurrentStepFaceSignatures(stepMesh({})));
}

TEST_F(StepFaceCurrent, CurrentRecordsRefillTheSourceAndAreNotRebuiltTwice)
{
    Mesh* mesh = stepMesh({});
    // Only the current records are filled and the source is empty. The call has to copy them back
    // to the source before it rebuilds, or there would be nothing to build from; hole id 1 shows
    // that the grouping ran as well.
    mesh->stepFaceCache->stepFaceWorldRecords = {boreWall(1, 0, 0, 3, 0, 10)};
    ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
    ASSERT_EQ(mesh->stepFaceCache->stepFaceRecords.size(), 1u);
    ASSERT_EQ(current(mesh).size(), 1u);
    EXPECT_TRUE(mesh->stepFaceCache->stepFaceWorldRecordsValid);
    EXPECT_EQ(current(mesh)[0].closedHoleId, 1);

    // What a later pass wrote into the current records survives a call that
    // finds nothing moved.
    mesh->stepFaceCache->stepFaceWorldRecords[0].topShaded = true;
    ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
    EXPECT_TRUE(current(mesh)[0].topShaded);
    // A moved mesh is rebuilt from the source records, so the flag written above is lost while the
    // origin follows the shift to x = 1. A pass that writes into the current records has to run
    // again after a move.
    mesh->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0)), false);
    ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
    EXPECT_FALSE(current(mesh)[0].topShaded);
    EXPECT_NEAR(current(mesh)[0].origin.x, 1.0f, 1e-6f);
}

TEST_F(StepFaceCurrent, RotatingTheModelTurnsAHorizontalBoreUpright)
{
    // A bore along model y; after 90 degrees about x it runs along z.
    StepFaceRecord wall = boreWall(1, 0, 0, 3, 0, 0);
    // The wall was made with zero height, so the 8 found after the turn can only have been
    // measured from the vertices.
    wall.axis = {0.0f, 1.0f, 0.0f};
    Mesh* mesh = stepMesh({wall});
    giveVertices(mesh, {{3, 0, 0}, {-3, 0, 0}, {3, 8, 0}, {-3, 8, 0}}, {1, 1, 1, 1});
    ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
    // The wall spans a full turn, yet with its axis lying flat in the active system it does not
    // count as a closed hole.
    EXPECT_FALSE(current(mesh)[0].inClosedHole);

    // The turn carries y into z: the vertex (3, 8, 0) lands at (3, 0, 8), so heights run from 0 to
    // 8 and the hole depth follows from them.
    mesh->setTransform(glm::rotate(glm::mat4(1.0f), float(Math::kPi / 2), glm::vec3(1, 0, 0)),
                       false);
    ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
    const StepFaceRecord& r = current(mesh)[0];
    EXPECT_NEAR(std::abs(r.axis.z), 1.0f, 1e-6f);
    EXPECT_NEAR(r.zMin, 0.0, 1e-5);
    EXPECT_NEAR(r.zMax, 8.0, 1e-5);
    EXPECT_NEAR(r.wallHeight, 8.0, 1e-5);
    EXPECT_TRUE(r.worldBoxValid);
    EXPECT_TRUE(r.inClosedHole);
    EXPECT_NEAR(r.closedHoleDepth, 8.0, 1e-5);
}

TEST_F(StepFaceCurrent, HolesJoinWallsOfOneBoreAndCountFromTheLastGroup)
{
    struct Case
    {
        const char* name;
        std::vector<StepFaceRecord> records;
        // -1 stands for a record outside any closed hole, and walls of one bore share an id.
        std::vector<int32_t> ids; // per record
    };
    const Case cases[] = {
        {"two half cylinders",
         {boreWall(1, 0, 0, 3, 0, 10, Math::kPi), boreWall(2, 0, 0, 3, 0, 10, Math::kPi)},
         {1, 1}},
        {"one half cylinder", {boreWall(1, 0, 0, 3, 0, 10, M_PI)}, {-1}},
        {"records 2, 5 and 9",
         {plainFace(1), boreWall(2, 0, 0, 3, 0, 10), plainFace(3), plainFace(4),
          boreWall(5, 20, 0, 3, 0, 10), plainFace(6), plainFace(7), plainFace(8),
          boreWall(9, 40, 0, 3, 0, 10)},
         {-1, 3, -1, -1, 2, -1, -1, -1, 1}},
        {"radii 3.0 and 3.05 touching",
         {boreWall(1, 0, 0, 3.0, 0, 5, Math::kPi), boreWall(2, 0, 0, 3.05, 5, 10, Math::kPi)},
         {1, 1}},
        {"radii 3.0 and 3.2 touching",
         {boreWall(1, 0, 0, 3.0, 0, 5, Math::kPi), boreWall(2, 0, 0, 3.2, 5, 10, Math::kPi)},
         {-1, -1}},
    };
    // Two spans of pi add up to a full turn and close, while one alone does not. Radii 3.0 and
    // 3.05 still join, but 3.0 and 3.2 do not, which leaves two open halves. Ids count from the
    // last group: the bores at records 2, 5 and 9 get 3, 2 and 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* mesh = stepMesh(c.records);
        ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
        ASSERT_EQ(current(mesh).size(), c.ids.size());
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(current(mesh)[i].closedHoleId, c.ids[i]) << i;
            EXPECT_EQ(current(mesh)[i].inClosedHole, c.ids[i] > 0) << i;
        }
    }
}

TEST_F(StepFaceCurrent, BlindWhenAnUpFacingNeighbourLiesWithinReachOfTheBottom)
{
    // The wall's bottom is at 10.0, so the floors lie 0.10 and 0.20 above it. The first is within
    // reach and makes the hole blind, the second is too far up, so the limit falls between the
    // two.
    for (const auto& [floorZ, blind] : {std::pair{10.10, true}, std::pair{10.20, false}}) {
        SCOPED_TRACE(floorZ);
        Mesh* mesh = stepMesh({boreWall(1, 0, 0, 3, 10.0, 20.0), upPlane(2, floorZ)});
        // The lists hold face indices, not positions in the vector: the first record names face 2,
        // which is the record at position 1.
        mesh->stepFaceCache->stepFaceNeighbours = {{2}, {1}};
        ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
        EXPECT_EQ(current(mesh)[0].closedHoleHasFloor, blind);
        // The depth is the wall's own extent, 20 - 10 = 10, in both rows; finding a floor does not
        // shorten it.
        EXPECT_NEAR(current(mesh)[0].closedHoleDepth, 10.0, 1e-9);
        EXPECT_NEAR(current(mesh)[0].closedHoleRadius, 3.0, 1e-9);
    }
}

TEST_F(StepFaceCurrent, VertexBoundsSkipBadPointsAndRepeatedIdsFeedTheLaterRecord)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Mesh* mesh = stepMesh({plainFace(1), plainFace(2), plainFace(2)});
    // The third and fourth vertices give face 2 the heights 3 and 4. Its last vertex has a bad z
    // and the second vertex, on face 1, a bad x, so each kind of damage is tested on its own face.
    giveVertices(mesh, {{0, 0, 1}, {nan, 0, 7}, {0, 0, 3}, {2, 2, 4}, {5, 5, nan}},
                 {1, 1, 2, 2, 2});
    ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
    const std::vector<StepFaceRecord>& r = current(mesh);
    // A non-finite x spoils the box, yet its z still counts.
    EXPECT_FALSE(r[0].worldBoxValid);
    EXPECT_EQ(r[0].zMin, 1.0);
    EXPECT_EQ(r[0].zMax, 7.0);
    // Face 2's vertices went to the second of its two records.
    EXPECT_FALSE(r[1].worldBoxValid);
    // The first record of face 2 received no vertices, so its height stays at the default and its
    // box is never filled.
    EXPECT_EQ(r[1].zMax, 0.0);
    // Here z itself is bad: it is left out of the range, which stays 3 to 4, and the box is spoilt
    // as well.
    EXPECT_FALSE(r[2].worldBoxValid);
    EXPECT_EQ(r[2].zMin, 3.0);
    EXPECT_EQ(r[2].zMax, 4.0);
}

TEST_F(StepFaceCurrent, CarrierWidthFollowsAUniformScaleAndIsDroppedOtherwise)
{
    StepFaceRecord fillet = plainFace(1);
    fillet.carrierKind = CarrierKind::Fillet;
    fillet.carrierMeasured = true;
    fillet.carrierWidth = 2.0;
    // This point lies on the x axis, which the scale (1, 2, 1) leaves unchanged. The width is
    // dropped all the same, so the choice rests on the scale being uniform and not on the
    // direction measured.
    fillet.widthPointA = {1.0f, 0.0f, 0.0f};
    struct Case
    {
        const char* name;
        glm::vec3 scale;
        bool kept;
        double width;
    };
    for (const Case& c :
         {Case{"uniform", {2, 2, 2}, true, 4.0}, Case{"non-uniform", {1, 2, 1}, false, 0.0}}) {
        SCOPED_TRACE(c.name);
        Mesh* mesh = stepMesh({fillet});
        mesh->setTransform(glm::scale(glm::mat4(1.0f), c.scale), false);
        ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
        // A dropped width reads 0.0, so the measured flag is what tells it from a real value.
        // Under the uniform scale 2.0 becomes 4.0.
        EXPECT_EQ(current(mesh)[0].carrierMeasured, c.kept);
        EXPECT_NEAR(current(mesh)[0].carrierWidth, c.width, 1e-6);
    }
    // Radial samples: the width is the longest sample after the transform.
    fillet.widthSamples = {{0, 0, 1.5}, {0, 1, 0}};
    // Scaling y by 3 leaves the first sample at 1.5 and stretches the second from 1 to 3. The
    // longest has to be chosen after the transform, since 1.5 was the longer one before it. With
    // samples, a non-uniform scale no longer discards the width.
    Mesh* sampled = stepMesh({fillet});
    sampled->setTransform(glm::scale(glm::mat4(1.0f), glm::vec3(1, 3, 1)), false);
    ASSERT_TRUE(ensureCurrentStepFaceSignatures(sampled));
    EXPECT_TRUE(current(sampled)[0].carrierMeasured);
    EXPECT_NEAR(current(sampled)[0].carrierWidth, 3.0, 1e-6);
}

TEST_F(StepFaceCurrent, RaisingTheActiveSystemLowersEveryHeight)
{
    Mesh* mesh = stepMesh({boreWall(1, 0, 0, 3, 0, 10), upPlane(2, 0)});
    giveVertices(mesh, {{3, 0, 0}, {3, 0, 10}, {0, 5, 0}}, {1, 1, 2});
    ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
    // A real copy is needed, because the next call overwrites the cached records that current()
    // refers to.
    const std::vector<StepFaceRecord> before = current(mesh);

    const std::string raised =
        scene.addCoordinate(glm::vec3(0, 0, 10), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Raised");
    ASSERT_FALSE(raised.empty());
    // The mesh itself does not move; only the active system changes. The cache has to treat that
    // as out of date too, or the old heights would be returned.
    scene.activateCoordinate(raised);
    ASSERT_TRUE(ensureCurrentStepFaceSignatures(mesh));
    // With the new origin at z = 10, the bore's range 0 to 10 becomes -10 to 0 and the plane drops
    // from 0 to -10. The origins shift by the same amount, so measured heights and transformed
    // points stay in one frame.
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(current(mesh)[i].zMin, before[i].zMin - 10.0, 1e-5);
        EXPECT_NEAR(current(mesh)[i].zMax, before[i].zMax - 10.0, 1e-5);
        EXPECT_NEAR(current(mesh)[i].origin.z, before[i].origin.z - 10.0f, 1e-5f);
    }
}

} // namespace
