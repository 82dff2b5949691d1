// Placement of 3D threads on picked walls: the points a wall gives for
// measuring, in the active work coordinates, its circle, side and check
// radius, and whole generations over walls made in code (STEP model
// meshes without face records, each one unit; rays cast at the scene).

#include "geometry/MathConstants.h"
#include "tests/toolpath/special/SpecialScene.h"

#include "toolpath/special/SavedFaceSelections.h"
#include "toolpath/special/Thread3DGenerator.h"
#include "toolpath/special/ThreadWallMeasure.h"
#include "toolpath/special/ThreadWallSide.h"

#include "cad/step/StepFaceCache.h"

#include "toolpath/engine/PathHelper.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

using namespace specialtest;

// Two triangles, face 1 at z 0 and face 2 at z 1, the first indexed twice
// (once reversed) so that shared corners repeat.
Geometry* twoFaceGeometry(bool withIndices, bool withFaceIds)
{
    auto* geometry = new Geometry();
    // The two triangles share no vertex: 0 to 2 lie at z 0 and 3 to 5 at z 1. A point list read by
    // index therefore differs from one read by vertex only through the third, reversed triangle.
    geometry->position.data = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {5, 5, 1}, {6, 5, 1}, {6, 6, 1}};
    if (withIndices)
        geometry->indices.data = {0, 1, 2, 3, 4, 5, 2, 1, 0};
    // There is one id for each vertex, not for each triangle. Triangle 2, 1, 0 has no id entry of
    // its own and counts as face 1 through its corners, so selecting face 1 has to yield six
    // points, not three.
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

    // Expected points are the vertices after the move by -10: z 0 becomes -10 and z 1 becomes -9.
    // `aBack` lists the corners of `a` in the order in which the third triangle indexes them.
    const std::vector<glm::vec3> a = {{0, 0, -10}, {1, 0, -10}, {1, 1, -10}};
    const std::vector<glm::vec3> b = {{5, 5, -9}, {6, 5, -9}, {6, 6, -9}};
    const std::vector<glm::vec3> aBack = {{1, 1, -10}, {1, 0, -10}, {0, 0, -10}};
    // Joins the parts in the order given and keeps repeats. Both matter, because the result is
    // compared entry by entry with what the generator returns.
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
        // `committed` goes into the mesh's selectedFaces and `current` into its pickedFace. The
        // two act as a union, and an id of 0 or less in either adds nothing, so {0, -3} with 0
        // gives the same points as an empty selection.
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
        // The kind is set after construction, so one geometry serves both the STEP cases and the
        // Vector2D one.
        mesh->kind = c.kind;
        mesh->worldMatrix = lowered;
        mesh->selectedFaces = c.committed;
        mesh->pickedFace = c.current;
        // Exact comparison of floats works here because the coordinates are small whole numbers
        // and the frame only shifts them by 10, which leaves no rounding.
        EXPECT_EQ(generator.GetPointsFromMesh(mesh.get()), c.points) << c.name;
    }
}

TEST(Thread3DPlacement, NoWallPointsWithoutVerticesOrScene)
{
    brenwick::test::EngineScene world;
    Thread3DGenerator generator(&world.scene);
    EXPECT_TRUE(generator.GetPointsFromMesh(nullptr).empty());
    // A mesh built from a name has no vertices to give, and the next one has a geometry with an
    // empty vertex list. Both have to end in an empty result, as a null mesh does.
    std::unique_ptr<Mesh> node(new Mesh("node", nullptr, MeshType::Model));
    EXPECT_TRUE(generator.GetPointsFromMesh(node.get()).empty());
    std::unique_ptr<Mesh> empty(new Mesh(new Geometry(), nullptr, MeshType::Model));
    empty->kind = MeshType::StepModel;
    EXPECT_TRUE(generator.GetPointsFromMesh(empty.get()).empty());

    std::unique_ptr<Mesh> wall(new Mesh(twoFaceGeometry(true, true), nullptr, MeshType::Model));
    // This generator is built without a scene, so there is no active work frame to carry the
    // points into. The wall itself does have vertices.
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
            // Both ends of the arc are included, which gives steps + 1 points at each height. A
            // full turn must therefore stop short of 360 or its first point would come twice: 0 to
            // 350 in 35 steps is 36 points, 10 degrees apart.
            const double a = (a0 + (a1 - a0) * k / steps) * Math::kPi / 180.0;
            points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a), z);
        }
    return points;
}

// Checks the ways a circle is found from bare points: a fit across XY, the farthest pair for a
// partial wall, and a fit across XZ for a wall lying along Y.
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
    // The points have only two y values but many different heights, which is the pattern that
    // marks a wall as lying along Y.
    for (float y : {0.0f, 2.0f})
        for (int k = 0; k < 36; ++k) {
            const double a = k * 10.0 * Math::kPi / 180.0;
            alongY.emplace_back(3.0 + 4.0 * std::cos(a), y, -5.0 + 4.0 * std::sin(a));
        }
    // The heights show which source each way uses. The full wall spans -10 to 0, whose middle is
    // -5, yet -7 is expected because that is the mesh centre's z. The half wall is given a mesh
    // centre at z 0, yet -1.5 is expected, the middle of -3 and 0. Its farthest points are (10, 1)
    // and (-2, 1): 12 apart, with their middle at (4, 1).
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
    // 100 points on each of 10 heights make 1000, the largest count for which every pair is still
    // compared. Changing the steps or the heights would move this case to the other search.
    ASSERT_EQ(upright.size(), 1000u);
    EXPECT_FALSE(SpecialPaths::wallLiesAlongY(upright));
    const SpecialPaths::WallPair all = SpecialPaths::farthestWallPair(upright, false);
    // Steps of 359/99 degrees put no point exactly opposite another. The best pair is 50 steps or
    // 181.3 degrees apart, a chord of 9.9993, hence the tolerance. The height difference must stay
    // out of the distance: with the 9 between the lowest and highest ring it would be about 13.45.
    EXPECT_NEAR(all.distance, 10.0, 2e-3);
    EXPECT_LT(all.first, all.second);

    // 1001 points on a round XZ section: the linear search, across XZ.
    std::vector<glm::vec3> section;
    // y alternates between 0 and 2 while x and z go round the circle, so the section has two y
    // values and many heights. One point more than in the case above selects the linear search.
    for (int k = 0; k < 1001; ++k) {
        const double a = 2.0 * Math::kPi * k / 1001.0;
        section.emplace_back(5.0 * std::cos(a), float(k % 2) * 2.0f, 5.0 * std::sin(a));
    }
    EXPECT_TRUE(SpecialPaths::wallLiesAlongY(section));
    // The flag asks for distances across XZ. If y were counted too, a pair with y 0 and y 2 would
    // measure about 10.2 (the root of 104) and miss the tolerance.
    const SpecialPaths::WallPair linear = SpecialPaths::farthestWallPair(section, true);
    EXPECT_NEAR(linear.distance, 10.0, 0.01);

    // Two y values but too few heights: not along Y.
    EXPECT_FALSE(SpecialPaths::wallLiesAlongY(
        {{0, 0, 0}, {1, 2, 1}, {2, 0, 2}, {3, 2, 3}, {4, 0, 4}, {5, 2, 4}}));
}

TEST(Thread3DPlacement, WallAxisMeetsTheMidHeightPlane)
{
    // The two leans lie on either side of the limit for an upright axis: half a degree is still
    // taken, two degrees are refused.
    const double lean = 0.5 * Math::kPi / 180.0;
    const double steep = 2.0 * Math::kPi / 180.0;
    const glm::mat4 identity(1.0f);
    const glm::mat4 moved = glm::translate(identity, glm::vec3(10.0f, 0.0f, -20.0f));
    struct Case
    {
        const char* name;
        // `point` and `direction` are in the mesh's own frame and `toWork` carries them over,
        // while `zMid` is already a work height. A refused case leaves its last two values empty,
        // since they are not read.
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
    // The centre is where the carried axis reaches `zMid`. With the moved frame the point (2, 3,
    // 0) becomes (12, 3, -20) and the axis passes z -4 at (12, 3). A lean of half a degree shifts
    // the centre by 10 * tan(0.5 degrees), about 0.087. Scaling by 2 doubles the point's x to 2
    // and the diameter to 20. Scaling x alone would turn the circle into an ellipse with no single
    // diameter, so it is refused. The direction needs no unit length and may point down.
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
        // The circle starts with marker values that no case expects, so that a refusal which had
        // already written part of its result would show.
        circle.centre = glm::vec3(-7.0f);
        circle.diameter = -7.0;
        ASSERT_EQ(
            SpecialPaths::centreOnWallAxis(point, direction, c.radius, c.toWork, c.zMid, circle),
            c.taken)
            << c.name;
        // On a refusal the caller's circle has to stay exactly as it was, which lets a caller keep
        // a circle measured earlier.
        if (!c.taken) {
            EXPECT_EQ(circle.centre, glm::vec3(-7.0f)) << c.name;
            EXPECT_EQ(circle.diameter, -7.0) << c.name;
            continue;
        }
        EXPECT_NEAR(circle.diameter, c.diameter, 1e-4) << c.name;
        EXPECT_NEAR(circle.centre.x, c.centre.x, 1e-4) << c.name;
        EXPECT_NEAR(circle.centre.y, c.centre.y, 1e-4) << c.name;
        // The height is compared exactly, unlike x and y: it is the given `zMid` itself, not a
        // computed crossing.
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
    // The wall spans -10 to 0, so its mid height is -5. That is the level a hit is compared with
    // in the cases below.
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
    // A miss, or a hit below mid height, means open space inside the wall and so an inner thread:
    // -8 lies under -5. A hit at mid height or above means material, and -5 itself already counts
    // as Outer. A wall without height, or without points, has no usable middle and stays
    // undetermined instead of falling to either side.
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
        // Stands in for the scene's ray cast with a single horizontal plane at `surface`. It
        // records each origin for the checks after the call, and it reports a miss when there is
        // no plane or when the ray starts below it.
        const auto cast = [&](const glm::vec3& origin, const glm::vec3& direction, float& t) {
            // The ray is handed over in work coordinates, so it points down the work Z even in the
            // case where that axis points down in the world.
            EXPECT_EQ(direction, glm::vec3(0.0f, 0.0f, -1.0f));
            origins.push_back(origin);
            if (std::isnan(c.surface) || origin.z < c.surface)
                return false;
            // The direction has unit length, so t is the plain distance: from z 1100 to a surface
            // at -8 it is 1108, and origin.z - t gives the hit height back.
            t = origin.z - c.surface;
            return true;
        };
        EXPECT_EQ(SpecialPaths::rayWallSide(c.points, c.activeWorld, cast), c.side) << c.name;
        // Each ray has to run down the wall's centre, (3, 4), and start far above it so that
        // nothing standing on the part lies over the origin. The loop accepts that no ray was
        // cast, as can happen for a wall without points.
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
    // Fields not set here keep the defaults of StepFaceRecord. The plain cases below rely on these
    // meaning neither a blend face nor a closed hole.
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
    const double halfDegree = 0.5 * Math::kPi / 180.0;
    const double twoDegrees = 2.0 * Math::kPi / 180.0;
    // Takes the record by value, so an edit changes a copy and `hole` and `boss` stay as they are
    // for the cases that follow.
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
    // A side is decided only if each selected face has a usable record and all of them agree. One
    // face that fails spoils the answer: {3, 9} is refused though face 3 is a good concave
    // cylinder. The angle limit is exclusive, so 0.017 rad (0.974 degrees) passes and exactly one
    // degree does not. The axis may have any length and either sign. When an id occurs twice, the
    // second record is not looked at, even if it is a plane.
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
         {with(hole,
               [](StepFaceRecord& r) { r.surfaceKind = 3, r.semiAngle = Math::kPi / 180.0; })},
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
    // The face's own radius stays 5 while its hole has 6.5, so the result tells which of the two
    // was used.
    const StepFaceRecord inHole = with(hole, [](StepFaceRecord& r) {
        r.inClosedHole = true;
        r.closedHoleRadius = 6.5;
    });
    // The radius search is more forgiving than the side: a face without a record or with an
    // unusable radius is skipped and the next one is tried. For {9, 4}, face 9 has no record and
    // face 4 gives 5. The hole's radius comes before the face's own, but only above 0.01.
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
        // -1 is no possible radius, so finding it unchanged shows that nothing was written when no
        // face was usable.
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
        // The ids 7 and 8 do not occur in the geometry, which has faces 1 and 2. That does not
        // matter here, as only the stored selection is looked at.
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
        // The guard takes its copy of the selections when it is built and puts them back when the
        // block ends. A null entry in the list has to be tolerated.
        SpecialPaths::SavedFaceSelections guard({model.get(), nullptr, outline.get()});
        guard.select(model.get(), {3, 4, 5});
        EXPECT_EQ(model->selectedFaces, (std::vector<int32_t>{3, 4, 5}));
        // The picked face follows the selection and becomes the last id of the list, here 5.
        EXPECT_EQ(model->pickedFace, 5);
        // Only STEP models are pointed at walls.
        guard.select(outline.get(), {2});
        EXPECT_EQ(outline->pickedFace, 1);
        // A whole-object unit leaves the selection as it is.
        guard.select(model.get(), {});
        EXPECT_EQ(model->pickedFace, 5);
    }
    // This has to stand after the closing brace, because the selection comes back only when the
    // guard is destroyed.
    check("normal end");

    reset();
    // Throwing leaves the try block, which destroys the guard before the handler runs. The check
    // after it therefore sees the restored selection.
    try {
        SpecialPaths::SavedFaceSelections guard({model.get()});
        guard.select(model.get(), {2});
        throw std::invalid_argument("stop");
    } catch (const std::invalid_argument&) {
    }
    check("exception");
}

} // namespace

namespace {

using namespace specialtest;

// A round wall of radius r about (cx, cy) from z0 up to z1 made in code:
// `rings` rings of `segments` vertices over the arc a0 .. a1 (degrees; a
// full turn is not closed twice), quads between the rings unless
// `unindexed`. A STEP model mesh without face records or selection, so one
// unit of its own: its points are its index entries, or all its vertices
// when it has no index list.
Mesh* roundWall(double cx, double cy, double r, float z0, float z1, int segments = 72,
                int rings = 2, double a0 = 0.0, double a1 = 360.0, bool unindexed = false)
{
    auto* geometry = new Geometry();
    const bool full = a1 - a0 >= 360.0;
    // An open arc needs one column more than it has segments, for its far end. A full turn has as
    // many columns as segments, because its last segment closes onto column 0.
    const int columns = full ? segments : segments + 1;
    for (int ring = 0; ring < rings; ++ring) {
        // Needs at least two rings, or the division is by zero. Ring 0 lies at z0 and the last one
        // at z1.
        const float z = z0 + (z1 - z0) * float(ring) / float(rings - 1);
        for (int k = 0; k < columns; ++k) {
            const double a = (a0 + (a1 - a0) * k / segments) * Math::kPi / 180.0;
            geometry->position.data.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a), z);
        }
    }
    for (int ring = 0; ring + 1 < rings; ++ring)
        for (int k = 0; k < segments; ++k) {
            // a and b are neighbours on the lower ring, d and c lie above them. The modulo wraps
            // only on a full turn: with 72 columns, k = 71 joins column 0. On an arc k + 1 stays
            // below the column count. With z1 above z0 the triangles face away from the axis, for
            // holes and bosses alike, so the winding says nothing about the side.
            const uint32_t a = uint32_t(ring * columns + k);
            const uint32_t b = uint32_t(ring * columns + (k + 1) % columns);
            const uint32_t c = b + uint32_t(columns), d = a + uint32_t(columns);
            for (uint32_t i : {a, b, c, a, c, d})
                if (!unindexed)
                    geometry->indices.data.push_back(i);
        }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    // Makes the wall a STEP model, whose index entries are read as points. As it has no face
    // records, its side has to come from the ray.
    mesh->kind = MeshType::StepModel;
    return mesh;
}

// A flat disc (a fan of 72 triangles) of radius r about (cx, cy) at z:
// a hole's floor or a boss's top.
Mesh* flatDisc(double cx, double cy, double r, float z)
{
    // Vertex 0 is the centre and 1 to 72 are the rim. The modulo closes the fan, so the last
    // triangle is 0, 72, 1.
    auto* geometry = new Geometry();
    geometry->position.data.emplace_back(cx, cy, z);
    for (int k = 0; k < 72; ++k) {
        const double a = 2.0 * Math::kPi * k / 72;
        geometry->position.data.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a), z);
    }
    for (uint32_t k = 0; k < 72; ++k)
        for (uint32_t i : {0u, 1 + k, 1 + (k + 1) % 72})
            geometry->indices.data.push_back(i);
    return new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
}

// A 2 mm cutter for an M6 thread in a 5 mm pilot, pitch 1, one layer.
Thread3DPara m6Record()
{
    // These values leave an inner helix radius of 6/2 - 2 = 1. Start and safe height are both 15,
    // and the helpers below rely on exactly that number to tell approaches and retracts from
    // cutting.
    Thread3DPara para;
    para.toolRadius = 2.0f;
    para.threadSpecification = 6.0;
    para.drillDiameter = 5.0;
    para.pitch = 1.0;
    para.startZ = 15.0f;
    para.safeZ = 15.0f;
    return para;
}

// The places the tool comes down at, in order: the x and y of every run of
// vertices at start Z (15).
std::vector<glm::dvec2> approaches(const std::vector<PathVertex>& vertices)
{
    // A place is added again when the tool returns to it after cutting, since only directly
    // following vertices are merged. Down at (20, 20), a helix, and up again at (20, 20) gives two
    // entries.
    std::vector<glm::dvec2> out;
    for (size_t k = 0; k < vertices.size(); ++k) {
        const PathVertex& v = vertices[k];
        if (v.z != 15.0)
            continue;
        const glm::dvec2 p(v.x, v.y);
        // out.back() is valid here: if the vertex before was at start Z as well, it was either
        // added itself or merged with an entry already in the list.
        if (k > 0 && vertices[k - 1].z == 15.0 && out.back() == p)
            continue;
        out.push_back(p);
    }
    return out;
}

void expectPlaces(const std::vector<glm::dvec2>& seen, const std::vector<glm::dvec2>& expected,
                  const char* name)
{
    // A failed ASSERT leaves only this helper, not the calling test. It has to come before the
    // loop, which indexes both lists by the length of the first.
    ASSERT_EQ(seen.size(), expected.size()) << name;
    for (size_t k = 0; k < seen.size(); ++k) {
        EXPECT_NEAR(seen[k].x, expected[k].x, 1e-3) << name << " " << k;
        EXPECT_NEAR(seen[k].y, expected[k].y, 1e-3) << name << " " << k;
    }
}

// The largest distance of a cutting vertex below start Z from (cx, cy).
double widestCut(const std::vector<PathVertex>& vertices, double cx, double cy)
{
    // Stays 0 when nothing is cut, so a path without a helix fails the comparison with the
    // expected radius.
    double widest = 0.0;
    for (const PathVertex& v : vertices)
        if (v.z < 15.0 && v.moveKind == PathVertex::kCut)
            widest = std::max(widest, std::hypot(v.x - cx, v.y - cy));
    return widest;
}

TEST(Thread3DPlacement, GenerationCodesOnCodeBuiltWalls)
{
    brenwick::test::EngineScene world;
    Scene& scene = world.scene;
    // Through holes r 5 and r 1, a boss r 1 and a boss r 4 with their
    // tops, a flat patch, and a 2 deep hole.
    Mesh* hole = scene.addToCoordinate(roundWall(20, 20, 5, -10, 0));
    Mesh* narrow = scene.addToCoordinate(roundWall(40, 20, 1, -10, 0));
    Mesh* boss = scene.addToCoordinate(roundWall(60, 20, 1, -5, 0));
    // The top is what makes this a boss. The ray meets it at z 0, above the mid height of -2.5.
    // `narrow` has the same radius but no disc, so there the ray misses and the wall is taken as a
    // hole.
    scene.addToCoordinate(flatDisc(60, 20, 1, 0));
    Mesh* wideBoss = scene.addToCoordinate(roundWall(10, 10, 4, -5, 0));
    scene.addToCoordinate(flatDisc(10, 10, 4, 0));
    Mesh* patch = scene.addToCoordinate(flatDisc(80, 20, 3, 0));
    Mesh* shallow = scene.addToCoordinate(roundWall(20, 50, 5, -2, 0));
    ASSERT_NE(shallow, nullptr);

    struct Case
    {
        const char* name;
        std::vector<Mesh*> meshes;
        std::function<void(Thread3DPara&)> edit;
        int code;
        // An empty list stands for a run that makes nothing. Otherwise a threaded wall gives two
        // entries, one for coming down and one for going up.
        std::vector<glm::dvec2> threaded; // places at start Z, in order
    };
    const auto same = [](Thread3DPara&) {};
    // Some codes come with a result and others do not. -9, -12 and -13 report that a wall was left
    // out while the rest is threaded: the narrow hole is 2 wide for a 4 mm tool, and the shallow
    // one is 2 deep with 3 taken off, while the 10 deep hole keeps 7. -7, -8 and -14 end the run
    // with nothing made. For -14 this holds even if an earlier wall did fit. An empty mesh list
    // and a tool of radius 0 count as nothing to do and return 0.
    const std::vector<Case> cases = {
        {"no meshes", {}, same, 0, {}},
        {"no tool", {hole}, [](Thread3DPara& p) { p.toolRadius = 0.0f; }, 0, {}},
        {"pilot wider than the thread",
         {hole},
         [](Thread3DPara& p) { p.drillDiameter = 6.5; },
         -8,
         {}},
        {"tool wider than the pilot",
         {hole},
         [](Thread3DPara& p) { p.drillDiameter = 3.9; },
         -7,
         {}},
        {"a hole narrower than the tool is left out",
         {narrow, hole},
         same,
         -9,
         {{20, 20}, {20, 20}}},
        // Down just outside the boss, up where the helix ends.
        {"a boss of that size is threaded outside",
         {boss},
         [](Thread3DPara& p) { p.offsetXY = -1.5; },
         0,
         {{63, 20}, {62.95875, 20}}},
        {"a flat patch is left out", {patch, hole}, same, -13, {{20, 20}, {20, 20}}},
        {"a depth offset beyond a wall's height",
         {shallow, hole},
         [](Thread3DPara& p) { p.offset = -3.0; },
         -12,
         {{20, 20}, {20, 20}}},
        {"no room for the inner thread: nothing at all",
         {hole},
         [](Thread3DPara& p) { p.offsetXY = 1.5; },
         -14,
         {}},
        {"a boss the thread does not fit, after one it fits", {wideBoss, boss}, same, -14, {}},
    };
    for (const Case& c : cases) {
        // A new generator for each case, so that a path or preview from the case before cannot
        // pass for this one's.
        Thread3DGenerator generator(&scene);
        Thread3DPara para = m6Record();
        c.edit(para);
        EXPECT_EQ(generator.CreateThreadMesh_Auto(c.meshes, para, false), c.code) << c.name;
        // Runs that stop with an error and runs with nothing to do are held to the same: no
        // preview mesh and no path, whatever the code.
        if (c.threaded.empty()) {
            EXPECT_TRUE(generator.getGcodeMeshesUuidMap().empty()) << c.name;
            EXPECT_EQ(generator.getProcessingTime(), 3210.0) << c.name;
            EXPECT_FALSE(generator.getPathHelper()) << c.name;
            continue;
        }
        ASSERT_TRUE(generator.getPathHelper()) << c.name;
        expectPlaces(approaches(generator.getPathHelper()->vertices), c.threaded, c.name);
        EXPECT_EQ(previewMeshes(scene, generator.getGcodeMeshesUuidMap()).size(), 1u) << c.name;
    }

    // Without a model in the scene no ray can be cast.
    brenwick::test::EngineScene empty;
    // This wall is not added to any scene, so the test has to own it.
    std::unique_ptr<Mesh> loose(roundWall(20, 20, 5, -10, 0));
    Thread3DGenerator generator(&empty.scene);
    Thread3DPara para = m6Record();
    EXPECT_EQ(generator.CreateThreadMesh_Auto({loose.get()}, para, false), -10);
    EXPECT_TRUE(generator.getGcodeMeshesUuidMap().empty());
}

TEST(Thread3DPlacement, WallSidesCentresAndDepthsOfCodeBuiltWalls)
{
    struct Case
    {
        const char* name;
        std::function<Mesh*(Scene&)> build; // adds the wall (returned) and its neighbours
        double offsetXY;
        glm::dvec2 centre;
        // Serves twice: as the widest distance the cuts must reach, and to tell an outer case (3)
        // from an inner one (1).
        double helixRadius;
        // Depths count downwards from work height 0, so a wall from z -4 to z 3 has start depth -3
        // and end depth 4.
        float startDepth, endDepth;
    };
    // The point counts decide which search runs: 100 segments on 10 rings are 1000 points, 143 on
    // 7 are 1001. Both walls are built without an index list, because repeated index entries would
    // count as points too. The half wall has a box of 6 by 3, and the middle of its ends (8, 5)
    // and (2, 5) is the true centre (5, 5).
    const std::vector<Case> cases = {
        {"through hole: the ray misses, inner thread",
         [](Scene& s) { return s.addToCoordinate(roundWall(20, 20, 5, -10, 0)); },
         0.0,
         {20, 20},
         1.0,
         0.0f,
         10.0f},
        {"blind hole: its floor lies below mid height",
         [](Scene& s) {
             s.addToCoordinate(flatDisc(20, 20, 5, -10));
             return s.addToCoordinate(roundWall(20, 20, 5, -10, 0));
         },
         0.0,
         {20, 20},
         1.0,
         0.0f,
         10.0f},
        {"boss: its top is hit, outer thread from radius 3 in to 2.96",
         [](Scene& s) {
             s.addToCoordinate(flatDisc(20, 20, 1, 3));
             return s.addToCoordinate(roundWall(20, 20, 1, -4, 3));
         },
         -1.5,
         {20, 20},
         3.0,
         -3.0f,
         4.0f},
        {"1000 wall points: every pair",
         [](Scene& s) {
             return s.addToCoordinate(roundWall(-7, 12, 4, -6, -1, 100, 10, 0, 360, true));
         },
         0.0,
         {-7, 12},
         1.0,
         1.0f,
         6.0f},
        {"1001 wall points: the principal-direction search",
         [](Scene& s) {
             return s.addToCoordinate(roundWall(-7, 12, 4, -6, -1, 143, 7, 0, 360, true));
         },
         0.0,
         {-7, 12},
         1.0,
         1.0f,
         6.0f},
        {"half wall twice as long as wide: the farthest pair's middle",
         [](Scene& s) { return s.addToCoordinate(roundWall(5, 5, 3, -8, 0, 36, 2, 0, 180)); },
         0.0,
         {5, 5},
         1.0,
         0.0f,
         8.0f},
    };
    for (const Case& c : cases) {
        // Each case needs a scene of its own. Several walls stand at the same place, and a disc
        // left from another case would be hit by the ray and could change the side.
        brenwick::test::EngineScene world;
        Mesh* wall = c.build(world.scene);
        Thread3DGenerator generator(&world.scene);
        Thread3DPara para = m6Record();
        para.offsetXY = c.offsetXY;
        ASSERT_EQ(generator.CreateThreadMesh_Auto({wall}, para, false), 0) << c.name;
        // The measured depths come back through the caller's record. They can be compared exactly
        // because the walls end at whole numbers.
        EXPECT_EQ(para.startDepth, c.startDepth) << c.name;
        EXPECT_EQ(para.endDepth, c.endDepth) << c.name;
        ASSERT_TRUE(generator.getPathHelper()) << c.name;
        const std::vector<PathVertex>& vertices = generator.getPathHelper()->vertices;
        // 1.5 only separates the two helix radii used in the table, 1 and 3.
        const bool outer = c.helixRadius > 1.5;
        const std::vector<glm::dvec2> down = approaches(vertices);
        ASSERT_FALSE(down.empty()) << c.name;
        // An inner thread comes down at the centre, an outer one just
        // outside the boss.
        EXPECT_NEAR(down.front().x, c.centre.x + (outer ? c.helixRadius : 0.0), 2e-3) << c.name;
        EXPECT_NEAR(down.front().y, c.centre.y, 2e-3) << c.name;
        EXPECT_NEAR(widestCut(vertices, c.centre.x, c.centre.y), c.helixRadius, 2e-3) << c.name;
        // The helix climbs from the wall's foot (less the offset) to its top.
        double low = 1e9, high = -1e9;
        for (const PathVertex& v : vertices)
            if (v.moveKind == PathVertex::kCut) {
                low = std::min(low, v.z);
                high = std::max(high, v.z);
            }
        EXPECT_NEAR(low, -c.endDepth, 1e-4) << c.name;
        // The top of the cuts is bounded only by start Z, since the closing rise to 15 is marked
        // as a cut as well.
        EXPECT_LE(high, 15.0) << c.name;
    }
}

// A wall deeper than its stock is threaded down to the stock's bottom face
// only; a wall within the stock keeps its own depths.
TEST(Thread3DPlacement, NothingBelowStockFromAWallDeeperThanItsStock)
{
    struct Case
    {
        float limit;
        float startDepth, endDepth;
    };
    // Infinity means no limit, and 12 lies below the wall's foot at 10, so neither changes
    // anything. With 6 the end depth is cut from 10 to 6, and the start depth stays at the wall's
    // top.
    const Case cases[] = {
        {std::numeric_limits<float>::infinity(), 0.0f, 10.0f},
        {12.0f, 0.0f, 10.0f},
        {6.0f, 0.0f, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        brenwick::test::EngineScene world;
        Mesh* wall = world.scene.addToCoordinate(roundWall(20, 20, 5, -10, 0));
        Thread3DGenerator generator(&world.scene);
        Thread3DPara para = m6Record();
        para.measuredDepthLimit = c.limit;
        ASSERT_EQ(generator.CreateThreadMesh_Auto({wall}, para, false), 0);
        EXPECT_EQ(para.startDepth, c.startDepth);
        EXPECT_EQ(para.endDepth, c.endDepth);
        ASSERT_TRUE(generator.getPathHelper());
        double low = 1e9;
        for (const PathVertex& v : generator.getPathHelper()->vertices)
            if (v.moveKind == PathVertex::kCut)
                low = std::min(low, v.z);
        // The path has to keep to the limit too, not only the depths reported back: with a limit
        // of 6 the lowest cut lies at -6.
        EXPECT_NEAR(low, -c.endDepth, 1e-4);
    }
}

TEST(Thread3DPlacement, WallsAreVisitedNearestFirst)
{
    brenwick::test::EngineScene world;
    Scene& scene = world.scene;
    Mesh* east = scene.addToCoordinate(roundWall(30, 0, 5, -10, 0));
    Mesh* north = scene.addToCoordinate(roundWall(0, 20, 5, -10, 0));
    Mesh* tieA = scene.addToCoordinate(roundWall(40, 60, 5, -10, 0));
    Mesh* tieB = scene.addToCoordinate(roundWall(60, 40, 5, -10, 0));
    Mesh* shallow = scene.addToCoordinate(roundWall(0, 5, 3, -2, 0));
    struct Case
    {
        const char* name;
        std::vector<Mesh*> meshes;
        std::function<void(Thread3DPara&)> edit;
        std::vector<glm::dvec2> order;
    };
    // Distances run from the origin unless a start point is given. From (0, 0), north is 20 away
    // and east 30. From (30, 5), east is 5 away and north about 33.5. The tied walls are both
    // about 72.1 away. `tieB` is listed first though `tieA` was added to the scene first, so the
    // order of the request decides. `shallow` would be nearest at 5, but 3 off its depth of 2
    // leaves nothing, so the path has to begin at north.
    const std::vector<Case> cases = {
        {"from the origin", {east, north}, [](Thread3DPara&) {}, {{0, 20}, {30, 0}}},
        {"from the start point",
         {east, north},
         [](Thread3DPara& p) {
             p.useStartPoint = true;
             p.startX = 30.0f;
             p.startY = 5.0f;
         },
         {{30, 0}, {0, 20}}},
        {"equally far: in unit order", {tieB, tieA}, [](Thread3DPara&) {}, {{60, 40}, {40, 60}}},
        // The nearest wall is dropped (-12): the next one takes the own
        // approach pass and keeps its cuts.
        {"the first wall dropped",
         {north, shallow},
         [](Thread3DPara& p) { p.offset = -3.0; },
         {{0, 20}}},
    };
    for (const Case& c : cases) {
        Thread3DGenerator generator(&scene);
        Thread3DPara para = m6Record();
        c.edit(para);
        // The code is not checked here, because the last case drops a wall and does not return 0.
        generator.CreateThreadMesh_Auto(c.meshes, para, false);
        ASSERT_TRUE(generator.getPathHelper()) << c.name;
        const std::vector<PathVertex>& vertices = generator.getPathHelper()->vertices;
        // Each wall: down at its centre and up there again (the final pass
        // rises where the last one ended).
        std::vector<glm::dvec2> expected;
        // Each centre is entered twice, for coming down and for going up again.
        for (const glm::dvec2& p : c.order)
            expected.insert(expected.end(), {p, p});
        expectPlaces(approaches(vertices), expected, c.name);
        // The first pass is the lone approach, rapid; the first wall's
        // helix is cut.
        ASSERT_GE(vertices.size(), 3u) << c.name;
        EXPECT_EQ(vertices[0].moveKind, PathVertex::kRapid) << c.name;
        EXPECT_EQ(vertices[2].moveKind, PathVertex::kCut) << c.name;
        EXPECT_EQ(vertices.back().moveKind, PathVertex::kCut) << c.name;
    }
}

TEST(Thread3DPlacement, APitchTooSmallForTheWallIsRefusedBeforeAnythingChanges)
{
    brenwick::test::EngineScene world;
    // The 5 mm tap hole of the M6.
    Mesh* hole = world.scene.addToCoordinate(roundWall(20, 20, 2.5, -10, 0));
    Thread3DGenerator generator(&world.scene);
    generator.setSelectedMeshes({hole});
    Thread3DPara para = m6Record();
    // A good run comes first, so that the refused runs have a path, a preview, a time and stored
    // parameters to leave alone.
    ASSERT_EQ(generator.CreateThreadMesh(para), 0);
    const auto map = generator.getGcodeMeshesUuidMap();
    ASSERT_EQ(previewMeshes(world.scene, map).size(), 1u);
    // Copies the coordinates out, so the comparison still holds the old values if a later run
    // replaces or edits the path.
    const auto points = [&generator] {
        std::vector<glm::dvec3> out;
        for (const PathVertex& v : generator.getPathHelper()->vertices)
            out.emplace_back(v.x, v.y, v.z);
        return out;
    };
    const std::vector<glm::dvec3> before = points();
    const double time = generator.getProcessingTime();

    // 10 mm at 1e-6 a turn is 3.6e9 points a layer.
    Thread3DPara fine = m6Record();
    fine.pitch = 1e-6;
    // The depths are markers. Measuring this wall would write 0 and 10, so finding 1 and 2
    // afterwards shows that the record was not touched before the refusal.
    fine.startDepth = 1.0f;
    fine.endDepth = 2.0f;
    // Both ways in have to refuse alike: one takes the meshes selected above, the other gets them
    // as an argument. The same record can be used twice only because a refusal leaves it
    // unchanged.
    for (const bool automatic : {false, true}) {
        try {
            if (automatic)
                generator.CreateThreadMesh_Auto({hole}, fine, false);
            else
                generator.CreateThreadMesh(fine);
            // Reached only if the call returns. Without it, a run that accepts the pitch would
            // pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "The thread pitch is too small for the thread depth.");
        }
        EXPECT_EQ(fine.startDepth, 1.0f);
        EXPECT_EQ(fine.endDepth, 2.0f);
        EXPECT_EQ(generator.getGcodeMeshesUuidMap(), map);
        // The map alone could still name a mesh that is gone, so the preview is looked up in the
        // scene as well.
        EXPECT_NE(previewMeshes(world.scene, map).front(), nullptr);
        EXPECT_EQ(points(), before);
        EXPECT_EQ(generator.getProcessingTime(), time);
        // The generator still holds the pitch of the good run, so the refused record was not
        // stored either.
        EXPECT_EQ(generator.getThreadParam().pitch, 1.0);
    }
    // A pitch of 0 makes no helix and is no error.
    fine.pitch = 0.0;
    EXPECT_EQ(generator.CreateThreadMesh(fine), 0);
}

} // namespace
