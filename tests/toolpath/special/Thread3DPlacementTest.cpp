// Placement of 3D threads on picked walls: the points a wall gives for
// measuring, in the active work coordinates.

#include "SpecialScene.h"

#include "SavedFaceSelections.h"
#include "Thread3DGenerator.h"
#include "ThreadWallMeasure.h"
#include "ThreadWallSide.h"

#include "StepFaceCache.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using namespace specialtest;

// Two triangles, face 1 at z 0 and face 2 at z 1, the first indexed twice
// (once reversed) so that shared corners repeat.
Geometry* twoFaceGeometry(bool withIndices, bool withFaceIds)
{
    auto* geometry = new Geometry();
    geometry->position.data = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {5, 5, 1}, {6, 5, 1}, {6, 6, 1}};
    if (withIndices)
        geometry->indices.data = {0, 1, 2, 3, 4, 5, 2, 1, 0};
    if (withFaceIds)
        geometry->face_id.data = {1, 1, 1, 2, 2, 2};
    return geometry;
}

TEST(Thread3DPlacement, WallPointsFollowTheSelectedFacesInWorkCoordinates)
{
    brenwick::test::EngineScene world;
    Thread3DGenerator generator(&world.scene);
    // The model sits 10 below the work frame: every point is carried down.
    const glm::mat4 lowered = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -10.0f));

    const std::vector<glm::vec3> a = {{0, 0, -10}, {1, 0, -10}, {1, 1, -10}};
    const std::vector<glm::vec3> b = {{5, 5, -9}, {6, 5, -9}, {6, 6, -9}};
    const std::vector<glm::vec3> aBack = {{1, 1, -10}, {1, 0, -10}, {0, 0, -10}};
    const auto join = [](std::vector<std::vector<glm::vec3>> parts) {
        std::vector<glm::vec3> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };

    struct Case
    {
        const char* name;
        int32_t kind;
        bool indices;
        bool faceIds;
        std::vector<int32_t> committed;
        int32_t current;
        std::vector<glm::vec3> points;
    };
    const std::vector<Case> cases = {
        {"nothing selected: every index entry",
         MeshType::StepModel,
         true,
         true,
         {},
         0,
         join({a, b, aBack})},
        {"a committed face", MeshType::StepModel, true, true, {2}, -1, b},
        {"the current face alone", MeshType::StepModel, true, true, {}, 1, join({a, aBack})},
        {"committed and current", MeshType::StepModel, true, true, {2}, 1, join({a, b, aBack})},
        {"ids below 1 select nothing",
         MeshType::StepModel,
         true,
         true,
         {0, -3},
         0,
         join({a, b, aBack})},
        {"no face ids: every index entry",
         MeshType::StepModel,
         true,
         false,
         {2},
         -1,
         join({a, b, aBack})},
        {"no index list: every vertex", MeshType::StepModel, false, true, {2}, -1, join({a, b})},
        {"another kind ignores indices and faces",
         MeshType::Vector2D,
         true,
         true,
         {2},
         -1,
         join({a, b})},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Mesh> mesh(
            new Mesh(twoFaceGeometry(c.indices, c.faceIds), nullptr, MeshType::Model));
        mesh->kind = c.kind;
        mesh->worldMatrix = lowered;
        mesh->selectedFaces = c.committed;
        mesh->pickedFace = c.current;
        EXPECT_EQ(generator.GetPointsFromMesh(mesh.get()), c.points) << c.name;
    }
}

TEST(Thread3DPlacement, NoWallPointsWithoutVerticesOrScene)
{
    brenwick::test::EngineScene world;
    Thread3DGenerator generator(&world.scene);
    EXPECT_TRUE(generator.GetPointsFromMesh(nullptr).empty());
    std::unique_ptr<Mesh> node(new Mesh("node", nullptr, MeshType::Model));
    EXPECT_TRUE(generator.GetPointsFromMesh(node.get()).empty());
    std::unique_ptr<Mesh> empty(new Mesh(new Geometry(), nullptr, MeshType::Model));
    empty->kind = MeshType::StepModel;
    EXPECT_TRUE(generator.GetPointsFromMesh(empty.get()).empty());

    std::unique_ptr<Mesh> wall(new Mesh(twoFaceGeometry(true, true), nullptr, MeshType::Model));
    Thread3DGenerator unbound;
    EXPECT_TRUE(unbound.GetPointsFromMesh(wall.get()).empty());
}

// Points on an arc of a wall of radius r round (cx, cy), from angle a0 to
// a1 (degrees, `steps` intervals), at every height of `heights`.
std::vector<glm::vec3> uprightWall(double cx, double cy, double r, double a0, double a1, int steps,
                                   const std::vector<float>& heights)
{
    std::vector<glm::vec3> points;
    for (float z : heights)
        for (int k = 0; k <= steps; ++k) {
            const double a = (a0 + (a1 - a0) * k / steps) * M_PI / 180.0;
            points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a), z);
        }
    return points;
}

TEST(Thread3DPlacement, WallCircleFromItsPoints)
{
    struct Case
    {
        const char* name;
        std::vector<glm::vec3> points;
        glm::vec3 meshCentre;
        glm::vec3 centre;
        double diameter;
    };
    // A wall lying along Y: a circle r 4 round (3, z -5) in the XZ plane at
    // y 0 and y 2.
    std::vector<glm::vec3> alongY;
    for (float y : {0.0f, 2.0f})
        for (int k = 0; k < 36; ++k) {
            const double a = k * 10.0 * M_PI / 180.0;
            alongY.emplace_back(3.0 + 4.0 * std::cos(a), y, -5.0 + 4.0 * std::sin(a));
        }
    const std::vector<Case> cases = {
        {"full wall: least-squares circle, height from the mesh centre",
         uprightWall(1.0, 2.0, 5.0, 0.0, 350.0, 35, {-10.0f, -5.0f, 0.0f}),
         {1.0f, 2.0f, -7.0f},
         {1.0f, 2.0f, -7.0f},
         10.0},
        // 0 to 180 degrees: box 12 by 6, the pair is the diameter's ends.
        {"half wall: farthest pair",
         uprightWall(4.0, 1.0, 6.0, 0.0, 180.0, 36, {-3.0f, 0.0f}),
         {0.0f, 0.0f, 0.0f},
         {4.0f, 1.0f, -1.5f},
         12.0},
        {"wall along Y: fitted in the XZ plane",
         alongY,
         {3.0f, 1.0f, -5.0f},
         {3.0f, 1.0f, -5.0f},
         8.0},
    };
    for (const Case& c : cases) {
        const SpecialPaths::WallCircle circle =
            SpecialPaths::measureWallCircle(c.points, c.meshCentre);
        EXPECT_NEAR(circle.diameter, c.diameter, 1e-3) << c.name;
        EXPECT_NEAR(circle.centre.x, c.centre.x, 1e-3) << c.name;
        EXPECT_NEAR(circle.centre.y, c.centre.y, 1e-3) << c.name;
        EXPECT_NEAR(circle.centre.z, c.centre.z, 1e-3) << c.name;
    }
}

TEST(Thread3DPlacement, FarthestPairSearchBelowAndFromAThousandAndOnePoints)
{
    // 1000 points of an upright wall r 5: every pair, measured across XY.
    const std::vector<glm::vec3> upright =
        uprightWall(0.0, 0.0, 5.0, 0.0, 359.0, 99, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(upright.size(), 1000u);
    EXPECT_FALSE(SpecialPaths::wallLiesAlongY(upright));
    const SpecialPaths::WallPair all = SpecialPaths::farthestWallPair(upright, false);
    EXPECT_NEAR(all.distance, 10.0, 2e-3);
    EXPECT_LT(all.first, all.second);

    // 1001 points on a round XZ section: the linear search, across XZ.
    std::vector<glm::vec3> section;
    for (int k = 0; k < 1001; ++k) {
        const double a = 2.0 * M_PI * k / 1001.0;
        section.emplace_back(5.0 * std::cos(a), float(k % 2) * 2.0f, 5.0 * std::sin(a));
    }
    EXPECT_TRUE(SpecialPaths::wallLiesAlongY(section));
    const SpecialPaths::WallPair linear = SpecialPaths::farthestWallPair(section, true);
    EXPECT_NEAR(linear.distance, 10.0, 0.01);

    // Two y values but too few heights: not along Y.
    EXPECT_FALSE(SpecialPaths::wallLiesAlongY(
        {{0, 0, 0}, {1, 2, 1}, {2, 0, 2}, {3, 2, 3}, {4, 0, 4}, {5, 2, 4}}));
}

TEST(Thread3DPlacement, WallAxisMeetsTheMidHeightPlane)
{
    const double lean = 0.5 * M_PI / 180.0;
    const double steep = 2.0 * M_PI / 180.0;
    const glm::mat4 identity(1.0f);
    const glm::mat4 moved = glm::translate(identity, glm::vec3(10.0f, 0.0f, -20.0f));
    struct Case
    {
        const char* name;
        glm::vec3 point;
        glm::vec3 direction;
        double radius;
        glm::mat4 toWork;
        float zMid;
        bool taken;
        glm::vec3 centre;
        double diameter;
    };
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {"upright", {2, 3, 0}, {0, 0, 1}, 5.0, identity, -4.0f, true, {2, 3, -4}, 10.0},
        {"downward axis", {2, 3, 7}, {0, 0, -2}, 5.0, identity, -4.0f, true, {2, 3, -4}, 10.0},
        {"carried by the mesh frame",
         {2, 3, 0},
         {0, 0, 1},
         5.0,
         moved,
         -4.0f,
         true,
         {12, 3, -4},
         10.0},
        {"scaled alike across the axis",
         {1, 0, 0},
         {0, 0, 1},
         5.0,
         glm::scale(identity, glm::vec3(2.0f)),
         0.0f,
         true,
         {2, 0, 0},
         20.0},
        {"leaning half a degree",
         {0, 0, 0},
         {float(std::sin(lean)), 0, float(std::cos(lean))},
         5.0,
         identity,
         10.0f,
         true,
         {float(10.0 * std::tan(lean)), 0, 10},
         10.0},
        {"leaning two degrees",
         {0, 0, 0},
         {float(std::sin(steep)), 0, float(std::cos(steep))},
         5.0,
         identity,
         10.0f,
         false,
         {},
         0.0},
        {"radius too small", {0, 0, 0}, {0, 0, 1}, 0.01, identity, 0.0f, false, {}, 0.0},
        {"radius not finite", {0, 0, 0}, {0, 0, 1}, nan, identity, 0.0f, false, {}, 0.0},
        {"no direction", {0, 0, 0}, {0, 0, 0}, 5.0, identity, 0.0f, false, {}, 0.0},
        {"stretched across the axis",
         {0, 0, 0},
         {0, 0, 1},
         5.0,
         glm::scale(identity, glm::vec3(2.0f, 1.0f, 1.0f)),
         0.0f,
         false,
         {},
         0.0},
    };
    for (const Case& c : cases) {
        const float point[3] = {c.point.x, c.point.y, c.point.z};
        const float direction[3] = {c.direction.x, c.direction.y, c.direction.z};
        SpecialPaths::WallCircle circle;
        circle.centre = glm::vec3(-7.0f);
        circle.diameter = -7.0;
        ASSERT_EQ(
            SpecialPaths::centreOnWallAxis(point, direction, c.radius, c.toWork, c.zMid, circle),
            c.taken)
            << c.name;
        if (!c.taken) {
            EXPECT_EQ(circle.centre, glm::vec3(-7.0f)) << c.name;
            EXPECT_EQ(circle.diameter, -7.0) << c.name;
            continue;
        }
        EXPECT_NEAR(circle.diameter, c.diameter, 1e-4) << c.name;
        EXPECT_NEAR(circle.centre.x, c.centre.x, 1e-4) << c.name;
        EXPECT_NEAR(circle.centre.y, c.centre.y, 1e-4) << c.name;
        EXPECT_EQ(circle.centre.z, c.zMid) << c.name;
    }
}

TEST(Thread3DPlacement, RayDownTheWallDecidesItsSide)
{
    using SpecialPaths::ThreadWallSide;
    const glm::mat4 identity(1.0f);
    // Work Z pointing down in the world (half a turn about X), the work
    // origin 50 up.
    const glm::mat4 flipped = glm::scale(glm::translate(identity, glm::vec3(0.0f, 0.0f, 50.0f)),
                                         glm::vec3(1.0f, -1.0f, -1.0f));
    const std::vector<glm::vec3> wall =
        uprightWall(3.0, 4.0, 5.0, 0.0, 350.0, 35, {-10.0f, -6.0f, 0.0f});
    const float none = std::nanf("");
    struct Case
    {
        const char* name;
        std::vector<glm::vec3> points;
        glm::mat4 activeWorld;
        float surface; // work height of the one horizontal surface, NaN for none
        ThreadWallSide side;
    };
    const std::vector<Case> cases = {
        {"through hole: the ray misses", wall, identity, none, SpecialPaths::Inner},
        {"blind hole: floor below mid height", wall, identity, -8.0f, SpecialPaths::Inner},
        {"boss: its top is hit", wall, identity, 0.0f, SpecialPaths::Outer},
        {"a hit at mid height", wall, identity, -5.0f, SpecialPaths::Outer},
        {"work Z pointing down: the ray still comes from above the wall", wall, flipped, 0.0f,
         SpecialPaths::Outer},
        {"a wall of no height", uprightWall(3.0, 4.0, 5.0, 0.0, 350.0, 35, {-2.0f}), identity, 0.0f,
         SpecialPaths::Undetermined},
        {"no points", {}, identity, 0.0f, SpecialPaths::Undetermined},
    };
    for (const Case& c : cases) {
        std::vector<glm::vec3> origins;
        const auto cast = [&](const glm::vec3& origin, const glm::vec3& direction, float& t) {
            EXPECT_EQ(direction, glm::vec3(0.0f, 0.0f, -1.0f));
            origins.push_back(origin);
            if (std::isnan(c.surface) || origin.z < c.surface)
                return false;
            t = origin.z - c.surface;
            return true;
        };
        EXPECT_EQ(SpecialPaths::rayWallSide(c.points, c.activeWorld, cast), c.side) << c.name;
        for (const glm::vec3& origin : origins) {
            EXPECT_NEAR(origin.x, 3.0f, 1e-3) << c.name;
            EXPECT_NEAR(origin.y, 4.0f, 1e-3) << c.name;
            EXPECT_GT(origin.z, 1000.0f) << c.name;
        }
    }
}

// A face record of an upright cylinder of radius r.
StepFaceRecord uprightCylinder(int32_t id, double r, bool concave)
{
    StepFaceRecord record;
    record.faceIndex = id;
    record.surfaceKind = 1;
    record.axis = glm::vec3(0.0f, 0.0f, 1.0f);
    record.radius = r;
    record.isInternal = concave;
    return record;
}

TEST(Thread3DPlacement, FaceRecordsDecideTheSideAndTheCheckRadius)
{
    using SpecialPaths::ThreadWallSide;
    const double halfDegree = 0.5 * M_PI / 180.0;
    const double twoDegrees = 2.0 * M_PI / 180.0;
    const auto with = [](StepFaceRecord record, const std::function<void(StepFaceRecord&)>& edit) {
        edit(record);
        return record;
    };
    const StepFaceRecord hole = uprightCylinder(3, 5.0, true);
    const StepFaceRecord boss = uprightCylinder(4, 5.0, false);
    struct Case
    {
        const char* name;
        std::vector<StepFaceRecord> records;
        std::vector<int32_t> faces;
        bool decided;
        ThreadWallSide side;
    };
    const std::vector<Case> cases = {
        {"concave cylinder", {hole}, {3}, true, SpecialPaths::Inner},
        {"convex cylinder", {boss}, {4}, true, SpecialPaths::Outer},
        {"downward axis",
         {with(boss, [](StepFaceRecord& r) { r.axis.z = -3.0f; })},
         {4},
         true,
         SpecialPaths::Outer},
        {"cone under one degree",
         {with(hole, [](StepFaceRecord& r) { r.surfaceKind = 3, r.semiAngle = 0.017; })},
         {3},
         true,
         SpecialPaths::Inner},
        {"cone of one degree",
         {with(hole, [](StepFaceRecord& r) { r.surfaceKind = 3, r.semiAngle = M_PI / 180.0; })},
         {3},
         false,
         SpecialPaths::Undetermined},
        {"axis leaning half a degree",
         {with(hole,
               [&](StepFaceRecord& r) {
                   r.axis =
                       glm::vec3(float(std::sin(halfDegree)), 0.0f, float(std::cos(halfDegree)));
               })},
         {3},
         true,
         SpecialPaths::Inner},
        {"axis leaning two degrees",
         {with(hole,
               [&](StepFaceRecord& r) {
                   r.axis =
                       glm::vec3(float(std::sin(twoDegrees)), 0.0f, float(std::cos(twoDegrees)));
               })},
         {3},
         false,
         SpecialPaths::Undetermined},
        {"a blend face",
         {with(hole, [](StepFaceRecord& r) { r.blendRole = 2; })},
         {3},
         false,
         SpecialPaths::Undetermined},
        {"radius 0.01",
         {with(hole, [](StepFaceRecord& r) { r.radius = 0.01; })},
         {3},
         false,
         SpecialPaths::Undetermined},
        {"no axis",
         {with(hole, [](StepFaceRecord& r) { r.axis = glm::vec3(0.0f); })},
         {3},
         false,
         SpecialPaths::Undetermined},
        {"a plane",
         {with(hole, [](StepFaceRecord& r) { r.surfaceKind = 0; })},
         {3},
         false,
         SpecialPaths::Undetermined},
        {"a face without record", {hole}, {3, 9}, false, SpecialPaths::Undetermined},
        {"concave and convex mixed",
         {hole, with(boss, [](StepFaceRecord& r) { r.faceIndex = 5; })},
         {3, 5},
         false,
         SpecialPaths::Undetermined},
        {"the first record of an id counts",
         {hole, with(hole, [](StepFaceRecord& r) { r.surfaceKind = 0; })},
         {3},
         true,
         SpecialPaths::Inner},
        {"no faces", {hole}, {}, false, SpecialPaths::Undetermined},
    };
    for (const Case& c : cases) {
        ThreadWallSide side = SpecialPaths::Undetermined;
        EXPECT_EQ(SpecialPaths::recordWallSide(c.records, c.faces, side), c.decided) << c.name;
        EXPECT_EQ(side, c.side) << c.name;
    }

    struct RadiusCase
    {
        const char* name;
        std::vector<StepFaceRecord> records;
        std::vector<int32_t> faces;
        bool found;
        double radius;
    };
    const StepFaceRecord inHole = with(hole, [](StepFaceRecord& r) {
        r.inClosedHole = true;
        r.closedHoleRadius = 6.5;
    });
    const std::vector<RadiusCase> radii = {
        {"the face's own radius", {hole}, {3}, true, 5.0},
        {"its hole's radius", {inHole}, {3}, true, 6.5},
        {"a hole radius of 0.01 falls back to the face's",
         {with(inHole, [](StepFaceRecord& r) { r.closedHoleRadius = 0.01; })},
         {3},
         true,
         5.0},
        {"a face without record is passed over", {boss}, {9, 4}, true, 5.0},
        {"an unusable radius is passed over",
         {with(hole, [](StepFaceRecord& r) { r.radius = std::nan(""); }),
          with(boss, [](StepFaceRecord& r) { r.radius = 2.0; })},
         {3, 4},
         true,
         2.0},
        {"none usable",
         {with(hole, [](StepFaceRecord& r) { r.radius = 0.005; })},
         {3},
         false,
         -1.0},
    };
    for (const RadiusCase& c : radii) {
        double radius = -1.0;
        EXPECT_EQ(SpecialPaths::recordWallRadius(c.records, c.faces, radius), c.found) << c.name;
        EXPECT_EQ(radius, c.radius) << c.name;
    }
}

TEST(Thread3DPlacement, FaceSelectionsComeBackOnEveryWayOut)
{
    std::unique_ptr<Mesh> model(new Mesh(twoFaceGeometry(true, true), nullptr, MeshType::Model));
    model->kind = MeshType::StepModel;
    std::unique_ptr<Mesh> outline(new Mesh(twoFaceGeometry(true, true), nullptr, MeshType::Model));
    outline->kind = MeshType::Vector2D;
    const auto reset = [&] {
        model->selectedFaces = {7, 8};
        model->pickedFace = 8;
        outline->selectedFaces = {1};
        outline->pickedFace = 1;
    };
    const auto check = [&](const char* way) {
        EXPECT_EQ(model->selectedFaces, (std::vector<int32_t>{7, 8})) << way;
        EXPECT_EQ(model->pickedFace, 8) << way;
    };

    reset();
    {
        SpecialPaths::SavedFaceSelections guard({model.get(), nullptr, outline.get()});
        guard.select(model.get(), {3, 4, 5});
        EXPECT_EQ(model->selectedFaces, (std::vector<int32_t>{3, 4, 5}));
        EXPECT_EQ(model->pickedFace, 5);
        // Only STEP models are pointed at walls.
        guard.select(outline.get(), {2});
        EXPECT_EQ(outline->pickedFace, 1);
        // A whole-object unit leaves the selection as it is.
        guard.select(model.get(), {});
        EXPECT_EQ(model->pickedFace, 5);
    }
    check("normal end");

    reset();
    try {
        SpecialPaths::SavedFaceSelections guard({model.get()});
        guard.select(model.get(), {2});
        throw std::invalid_argument("stop");
    } catch (const std::invalid_argument&) {
    }
    check("exception");
}

} // namespace
