// The processing units of 3D drill and thread operations: one per touched
// hole (drill), one per thread wall with its range and axis (thread), the
// leftover faces and whole objects; and which faces make a thread wall.

#include "cad/step/selection/ThreadWalls.h"
#include "geometry/MathConstants.h"
#include "tests/cad/step/StepMeshFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace StepFaceSelection;
using namespace stepmeshfixture;
using Ids = std::vector<int32_t>;

// A convex upright round face (a pin or boss) about (x, 0).
StepFaceRecord pin(int32_t id, double radius, double low, double high, double span, float x = 0,
                   glm::vec3 axis = {0, 0, 1})
{
    StepFaceRecord r = faceRecord(id, StepSurfaceKind::Cylinder, axis, low, high, radius);
    r.origin = {x, 0.0f, 0.0f};
    r.angularSpan = span;
    // The wall range repeats the face's own z range, so the height and the zMin and zMax the tests
    // expect follow straight from low and high.
    r.wallZMin = low;
    r.wallZMax = high;
    r.wallHeight = high - low;
    return r;
}

using Units = std::vector<StepFaceProcessingUnit>;

// Keeps the order of the units, so a comparison checks their order as well as their faces. A unit
// without faces stays as an empty list, which sets one whole-object unit apart from no unit at
// all.
std::vector<Ids> facesOf(const Units& units)
{
    std::vector<Ids> faces;
    for (const auto& u : units)
        faces.push_back(u.faceIds);
    return faces;
}

// Both suites run on this one fixture through the two aliases below, which only give the tests
// different suite names.
class HoleUnits : public StepMeshScene
{
protected:
    // Faces 1 to 4: the quarters of a bore about (0, 0), each beside the
    // next; 5: a plane; 6: a lone bore about (20, 0).
    Mesh* drilledPlate()
    {
        std::vector<StepFaceRecord> records;
        for (int32_t id = 1; id <= 4; ++id)
            records.push_back(boreRecord(id, 0, 0, 3, 0, 10, Math::kTwoPi / 4));
        records.push_back(planeRecord(5, {0, 0, 1}, 10, 10));
        records.push_back(boreRecord(6, 20, 0, 2, 0, 10, Math::kTwoPi));
        // Entry i lists the neighbours of face i + 1. The quarters form a ring 1-2-3-4-1, so 1
        // touches 2 and 4 but not 3; the plane and the lone bore touch nothing.
        return stepMesh(records, {{2, 4}, {1, 3}, {2, 4}, {3, 1}, {}, {}}, {});
    }
};

using ClosedHoleUnits = HoleUnits;
using ThreadWalls = HoleUnits;

TEST_F(ClosedHoleUnits, OneUnitPerTouchedHoleAndLooseFace)
{
    Mesh* plate = drilledPlate();
    Mesh plain("plain", nullptr, MeshType::Model);
    struct Case
    {
        const char* what;
        std::vector<int32_t> selected;
        int32_t picked;
        std::vector<Ids> units;
    };
    // A single quarter grows to its whole hole and a hole touched twice gives one unit. In {6, 0,
    // 5, 1} the id 0 yields nothing and the plane becomes a unit of its own. With nothing selected
    // or picked, one unit with no faces remains.
    const Case cases[] = {
        {"one face of a four-face hole", {3}, -1, {{1, 2, 3, 4}}},
        {"two faces of one hole", {2, 4, 2}, -1, {{1, 2, 3, 4}}},
        {"holes in selection order, a plane among them",
         {6, 0, 5, 1},
         -1,
         {{6}, {5}, {1, 2, 3, 4}}},
        {"the picked face alone", {}, 6, {{6}}},
        {"nothing chosen", {}, -1, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plate->selectedFaces = c.selected;
        plate->pickedFace = c.picked;
        // The plate is listed twice with a null between, yet the expected units appear once:
        // repeats and nulls must add nothing.
        const Units units = buildClosedHoleProcessingUnits({plate, nullptr, plate});
        EXPECT_EQ(facesOf(units), c.units);
        for (const auto& u : units) {
            EXPECT_EQ(u.mesh, plate);
            // Units built for drilling carry neither range nor axis, unlike the thread units
            // tested further down.
            EXPECT_FALSE(u.hasZRange);
            EXPECT_FALSE(u.hasAxis);
        }
    }
    plate->selectedFaces = {1};
    const Units mixed = buildClosedHoleProcessingUnits({&plain, plate});
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].mesh, &plain);
    EXPECT_TRUE(mixed[0].faceIds.empty()) << "another kind stands whole";
    EXPECT_TRUE(buildClosedHoleProcessingUnits({}).empty());
}

TEST_F(ThreadWalls, WallFacesAndJoins)
{
    // The reference face: a full turn of radius 5 and height 5. Each variant below departs from a
    // passing face in one property, so a refusal points at that property.
    const StepFaceRecord base = pin(1, 5, 0, 5, Math::kTwoPi);
    StepFaceRecord steepCone = base;
    steepCone.surfaceKind = StepSurfaceKind::Cone;
    steepCone.semiAngle = 0.5 * Math::kRadPerDeg;
    StepFaceRecord cone = steepCone;
    // Copied from the accepted cone so that only the angle differs: 0.5 degree still counts as a
    // wall, 1.2 degrees does not.
    cone.semiAngle = 1.2 * Math::kRadPerDeg;
    StepFaceRecord blend = base;
    blend.blendRole = StepFaceBlendRole::EdgeBlend;
    EXPECT_TRUE(isThreadWallFace(base));
    EXPECT_TRUE(isThreadWallFace(steepCone));
    EXPECT_FALSE(isThreadWallFace(cone));
    EXPECT_FALSE(isThreadWallFace(blend));
    // Size alone can disqualify an otherwise good cylinder: here a height of 0.005, next a radius
    // of 0.01.
    EXPECT_FALSE(isThreadWallFace(pin(1, 5, 0, 0.005, Math::kTwoPi)));
    EXPECT_FALSE(isThreadWallFace(pin(1, 0.01, 0, 5, Math::kTwoPi)));

    // A second full turn stacked on the first, varied one way at a time.
    struct Case
    {
        const char* what;
        StepFaceRecord upper;
        bool joined;
    };
    // Sine and cosine of the same angle keep the tilted axis at unit length, so the case varies
    // direction only.
    const float tilt = float(0.2 * Math::kRadPerDeg);
    const Case cases[] = {
        {"same axis and radius", pin(2, 5, 5, 10, Math::kTwoPi), true},
        {"radius 0.09 larger", pin(2, 5.09, 5, 10, Math::kTwoPi), true},
        {"radius 0.12 larger", pin(2, 5.12, 5, 10, Math::kTwoPi), false},
        {"axis 0.2 away", pin(2, 5, 5, 10, Math::kTwoPi, 0.2f), false},
        {"axis tilted 0.2 degree",
         pin(2, 5, 5, 10, Math::kTwoPi, 0, {std::sin(tilt), 0, std::cos(tilt)}), false},
        {"0.2 above the first", pin(2, 5, 5.2, 10, Math::kTwoPi), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two faces are neighbours in every case, so only their geometry can keep them apart.
        Mesh* mesh = stepMesh({base, c.upper}, {{2}, {1}}, {});
        const std::vector<ThreadWallFeature> walls = collectThreadWallFeatures(mesh);
        ASSERT_EQ(walls.size(), c.joined ? 1u : 2u);
        EXPECT_EQ(walls[0].faceIds, c.joined ? (Ids{1, 2}) : Ids{1});
        EXPECT_FALSE(walls[0].isClosedHole);
        EXPECT_EQ(walls[0].closedHoleId, -1);
        EXPECT_TRUE(walls[0].hasAxis);
        EXPECT_DOUBLE_EQ(walls[0].zMin, 0.0);
        // A joined wall spans both faces, 0 to 5 and 5 to 10 giving 0 to 10; otherwise the first
        // wall keeps its own 0 to 5.
        EXPECT_DOUBLE_EQ(walls[0].zMax, c.joined ? 10.0 : 5.0);
        // Removed before deletion, so the scene is not left holding a freed mesh when the next
        // case starts.
        scene.remove(mesh);
        delete mesh;
    }
}

TEST_F(ThreadWalls, UnitsOfPinsHolesAndLooseFaces)
{
    // Faces 1 to 4: a bore of four quarters; 5: a plane; 6 and 7: a pin of
    // two halves (radii 4.9 and 5.0) about (30, 0); 8: a boss face of 6.1
    // radians about (60, 0); 9: a full boss about (90, 0).
    std::vector<StepFaceRecord> records;
    for (int32_t id = 1; id <= 4; ++id)
        records.push_back(boreRecord(id, 0, 0, 3, 0, 10, Math::kTwoPi / 4));
    records.push_back(planeRecord(5, {0, 0, 1}, 10, 10));
    records.push_back(pin(6, 4.95, 2, 12, Math::kPi, 30));
    records.push_back(pin(7, 5.05, 2, 12, Math::kPi, 30));
    // A full turn is about 6.283 radians, so this face falls short by some 0.18, roughly 10
    // degrees, and is no wall.
    records.push_back(pin(8, 5, 0, 10, 6.1, 60));
    records.push_back(pin(9, 5, 0, 10, Math::kTwoPi, 90));
    Mesh* mesh = stepMesh(records, {{2, 4}, {1, 3}, {2, 4}, {3, 1}, {}, {7}, {6}, {}, {}}, {});

    const std::vector<ThreadWallFeature> walls = collectThreadWallFeatures(mesh);
    ASSERT_EQ(walls.size(), 3u) << "the bore, the pin and the full boss; not 6.1 radians";
    EXPECT_TRUE(walls[0].isClosedHole);
    EXPECT_FALSE(walls[0].hasAxis);
    EXPECT_EQ(walls[1].faceIds, (Ids{6, 7}));
    // The two halves have radii 4.95 and 5.05; the expected value is their mean, (4.95 + 5.05) / 2
    // = 5.0.
    EXPECT_NEAR(walls[1].radius, 5.0, 1e-12);
    EXPECT_EQ(walls[2].faceIds, Ids{9});

    struct Case
    {
        const char* what;
        std::vector<int32_t> selected;
        std::vector<Ids> units;
    };
    // Half a pin grows to the whole pin, but a partly selected bore does not grow: its chosen
    // quarters are grouped by adjacency, so 2 and 3 share a unit while 1 and 3 stay apart. Faces
    // that belong to no wall follow the walls, each alone.
    const Case cases[] = {
        {"one half of the pin", {7}, {{6, 7}}},
        {"the whole bore", {4, 1, 3, 2}, {{1, 2, 3, 4}}},
        {"opposite quarters", {1, 3}, {{1}, {3}}},
        {"neighbouring quarters", {2, 3}, {{2, 3}}},
        {"planes and the short boss after the walls", {5, 8, 9}, {{9}, {5}, {8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mesh->selectedFaces = c.selected;
        EXPECT_EQ(facesOf(buildThreadWallProcessingUnits({mesh, mesh})), c.units);
    }

    // Only one half is selected, yet the unit describes the whole pin: both faces, their range,
    // the mean radius and the axis at x 30.
    mesh->selectedFaces = {6};
    Units units = buildThreadWallProcessingUnits({mesh});
    ASSERT_EQ(units.size(), 1u);
    EXPECT_TRUE(units[0].hasZRange);
    EXPECT_DOUBLE_EQ(units[0].zMin, 2.0);
    EXPECT_DOUBLE_EQ(units[0].zMax, 12.0);
    EXPECT_EQ(units[0].featureFaceIds, (Ids{6, 7}));
    EXPECT_TRUE(units[0].hasAxis);
    EXPECT_FALSE(units[0].ignoreAxis);
    EXPECT_NEAR(units[0].radius, 5.0, 1e-12);
    EXPECT_FLOAT_EQ(units[0].axisOrigin[0], 30.0f);
    EXPECT_FLOAT_EQ(units[0].axisDirection[2], 1.0f);

    mesh->selectedFaces = {1, 2, 3, 4};
    units = buildThreadWallProcessingUnits({mesh});
    ASSERT_EQ(units.size(), 1u);
    EXPECT_TRUE(units[0].hasZRange);
    EXPECT_FALSE(units[0].hasAxis) << "a hole has no axis of its own";
    EXPECT_EQ(units[0].radius, 0.0);

    // Opposite quarters do not make up the bore, so the range that the full selection received is
    // absent here.
    mesh->selectedFaces = {1, 3};
    units = buildThreadWallProcessingUnits({mesh});
    ASSERT_EQ(units.size(), 2u);
    EXPECT_FALSE(units[0].hasZRange);

    mesh->selectedFaces.clear();
    Mesh plain("plain", nullptr, MeshType::Model);
    // Null is skipped and the repeated mesh counts once. Units keep the order of the list, and a
    // mesh with no selected faces stands whole, with an empty face list.
    units = buildThreadWallProcessingUnits({nullptr, &plain, mesh, &plain});
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].mesh, &plain);
    EXPECT_EQ(units[1].mesh, mesh);
    EXPECT_TRUE(units[1].faceIds.empty());
    EXPECT_TRUE(buildThreadWallProcessingUnits({}).empty());
}

} // namespace
