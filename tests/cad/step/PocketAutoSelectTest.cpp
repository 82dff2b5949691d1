// Automatic 3D pocket faces: the four categories over a model holding every
// kind of face, the small-floor filters, top shading, and how meshes and
// object ids are walked.

#include "geometry/MathConstants.h"
#include "tests/cad/step/StepMeshFixture.h"

#include "cad/step/selection/Pocket3DAutoSelection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace StepFaceSelection;
using namespace stepmeshfixture;
using Ids = std::vector<int>;

// Degrees from +Z toward +X.
glm::vec3 lean(double degrees)
{
    // The result has unit length: 0 gives +Z and 90 gives +X. Used as a plane normal, 88 means a
    // face 2 degrees off vertical; used as a cylinder axis, 5 means a bore leaning by 5 degrees.
    const double a = degrees * Math::kPi / 180.0;
    return {float(std::sin(a)), 0.0f, float(std::cos(a))};
}

StepFaceRecord cone(int32_t id, double semiDegrees)
{
    // The axis is upright, so the semi-angle alone decides how far the surface leans from
    // vertical. It is stored in radians.
    StepFaceRecord r = faceRecord(id, StepSurfaceKind::Cone, {0, 0, 1}, 0, 5, 3);
    r.semiAngle = semiDegrees * Math::kPi / 180.0;
    r.isInternal = true;
    return r;
}

class PocketAutoSelect : public StepMeshScene
{
protected:
    // One face of each sort, none touching another.
    Mesh* everyKind(Mesh* parent = nullptr)
    {
        std::vector<StepFaceRecord> records = {
            planeRecord(1, {0, 0, 1}),                                    // top
            planeRecord(2, {0, 0, -1}),                                   // bottom
            planeRecord(3, {1, 0, 0}),                                    // side
            planeRecord(4, {0, 1, 0}),                                    // side
            faceRecord(5, StepSurfaceKind::Cylinder, {0, 0, 1}, 0, 5, 3), // upright bore
            faceRecord(6, StepSurfaceKind::Cylinder, lean(5), 0, 5, 3),   // tilted bore
            faceRecord(7, StepSurfaceKind::Cylinder, {0, 1, 0}, 0, 5, 2), // fillet
            faceRecord(8, StepSurfaceKind::Sphere, {0, 0, 0}, 0, 5, 3),   // sphere
            planeRecord(9, lean(45)),                                     // chamfer
            cone(10, 45),                                                 // countersink
            cone(11, 0.5),                                                // near-cylinder
            planeRecord(12, lean(89.5)),                                  // 0.5 off vertical
            planeRecord(13, lean(88)),                                    // 2 off vertical
            faceRecord(14, StepSurfaceKind::Torus, {0, 0, 1}, 0, 5, 1),   // torus
            faceRecord(15, StepSurfaceKind::None, {0, 0, 1}),             // unclassified
            faceRecord(16, StepSurfaceKind::Other, {0, 0, 1}, 0, 5),      // upright other
        };
        // Each face gets an empty neighbour list and no triangles, so the sorting rests on the
        // records alone and no floor counts as enclosed or as the foot of a hole.
        return stepMesh(records, std::vector<std::vector<int32_t>>(records.size()), {}, parent);
    }

    // Face 1: a floor `h` wide, enclosed by walls 2 to 5 from z 0 to 5.
    Mesh* pocketFloor(float h)
    {
        // Only the floor needs a quad, since its width is measured from triangles, while the walls
        // are known by their records. The other extent is 20, so `h` is the smaller one and
        // decides.
        return stepMesh({planeRecord(1, {0, 0, 1}), planeRecord(2, {1, 0, 0}, 0, 5),
                         planeRecord(3, {-1, 0, 0}, 0, 5), planeRecord(4, {0, 1, 0}, 0, 5),
                         planeRecord(5, {0, -1, 0}, 0, 5)},
                        {{2, 3, 4, 5}, {1}, {1}, {1}, {1}}, {level(1, 0, 0, 20, h, 0)});
    }
};

TEST_F(PocketAutoSelect, EachKindTakesItsFaces)
{
    Mesh* mesh = everyKind();
    struct Case
    {
        int kind;
        Ids faces;
    };
    // Faces 5, 11 and 12 appear nowhere because they count as walls: half a degree off vertical is
    // still a wall, while face 13 at 2 degrees is a sloped plane. Faces 15 and 16 have no usable
    // kind and are left out too. AllButWalls is the union of the three lists above it. The kinds 4
    // and -1 lie outside the categories and select nothing.
    const Case cases[] = {
        {CurvedFaces, {6, 7, 8, 10, 14}},
        {SlopedPlanes, {9, 13}},
        {HorizontalPlanes, {1, 2}},
        {AllButWalls, {1, 2, 6, 7, 8, 9, 10, 13, 14}},
        {4, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const StepFaceSelectionMap map = collectPocket3DAutoFaceSelectionMap(
            std::vector<Mesh*>{mesh}, Pocket3DAutoFaceSelectionKind(c.kind), false);
        // A mesh with no matching face gets no entry at all, rather than an entry with an empty
        // list.
        if (c.faces.empty()) {
            EXPECT_TRUE(map.empty());
            continue;
        }
        EXPECT_EQ(map, (StepFaceSelectionMap{{mesh->uuid, c.faces}}));
    }
}

TEST_F(PocketAutoSelect, SmallFloorsAndShadedFacesAreLeftOut)
{
    // The two widths lie on either side of the limit: 3.1 is dropped and 3.2 is kept.
    Mesh* narrow = pocketFloor(3.1f);
    Mesh* wide = pocketFloor(3.2f);
    // Both kinds that take horizontal planes apply the width filter. The narrow mesh loses its
    // only candidate and so vanishes from the map, and the walls are never candidates.
    for (int kind : {HorizontalPlanes, AllButWalls}) {
        SCOPED_TRACE(kind);
        const StepFaceSelectionMap map = collectPocket3DAutoFaceSelectionMap(
            std::vector<Mesh*>{narrow, wide}, Pocket3DAutoFaceSelectionKind(kind), false);
        EXPECT_EQ(map, (StepFaceSelectionMap{{wide->uuid, {1}}}));
    }
    // A horizontal plane at the foot of a bore of diameter 3.
    Mesh* bore = stepMesh(
        {planeRecord(1, {0, 0, 1}), boreRecord(2, 0, 0, 1.5, 0, 8, 2 * Math::kPi)}, {{2}, {1}}, {});
    // The floor has no triangles and thus no measurable width, so it is the radius of the bore,
    // 1.5, that removes it.
    EXPECT_TRUE(
        collectPocket3DAutoFaceSelectionMap(std::vector<Mesh*>{bore}, HorizontalPlanes, false)
            .empty());

    // A plate: its bottom faces down and is shaded by its top.
    Quad bottom = level(2, 0, 0, 10, 10, 0);
    // Swapping corners 1 and 3 reverses the winding, so that the triangles face down like the
    // normal in the record.
    std::swap(bottom.second[1], bottom.second[3]);
    // The top lies at z 1, right above the bottom at z 0. The last argument, true here and false
    // in the other calls, turns on the removal of shaded faces. Both faces are horizontal planes,
    // so without it both would be candidates.
    Mesh* plate = stepMesh({planeRecord(1, {0, 0, 1}), planeRecord(2, {0, 0, -1})}, {{2}, {1}},
                           {level(1, 0, 0, 10, 10, 1), bottom});
    EXPECT_EQ(
        collectPocket3DAutoFaceSelectionMap(std::vector<Mesh*>{plate}, HorizontalPlanes, true),
        (StepFaceSelectionMap{{plate->uuid, {1}}}));
}

TEST_F(PocketAutoSelect, MeshesAndObjectsAreWalkedOnce)
{
    auto* group = new Mesh("group", nullptr, MeshType::Model);
    scene.add("Models", group);
    Mesh* inside = everyKind(group);
    Mesh* hidden = everyKind(group);
    // Set on the mesh itself while its parent stays visible: walking the group must skip this
    // child and still take the other.
    hidden->visible = false;
    const StepFaceSelectionMap expected{{inside->uuid, {1, 2}}};
    // `inside` is reached twice, directly and through its group, yet appears once; the null is
    // passed over.
    EXPECT_EQ(collectPocket3DAutoFaceSelectionMap(std::vector<Mesh*>{inside, group, nullptr},
                                                  HorizontalPlanes, false),
              expected);
    // The same holds for ids: the empty, the unknown and the repeated one add nothing.
    EXPECT_EQ(collectPocket3DAutoFaceSelectionMap(
                  std::vector<std::string>{"", group->uuid, "unknown", group->uuid},
                  HorizontalPlanes, false),
              expected);
    // Ids are looked up in the scene of the installed view, so without a view the same id finds
    // nothing and the map is empty.
    SceneView::install(nullptr);
    EXPECT_TRUE(collectPocket3DAutoFaceSelectionMap(std::vector<std::string>{group->uuid},
                                                    HorizontalPlanes, false)
                    .empty());
}

} // namespace
